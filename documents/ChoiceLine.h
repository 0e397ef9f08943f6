#pragma once

#include <QString>
#include <QStringList>

class Controls;

// A list's choice kept on a line of its own after a file's fixed lines. The line is written only
// when the choice is not the list's first item, so a file with the first choice stays byte for
// byte what older versions wrote; a missing or unknown line reads as the first item.

// The line to append: the chosen item, or nothing for the first.
QStringList ChoiceLine(const Controls& controls, const QString& list);

// Selects the item that lines[index] names, the first when there is no such line or item. A
// program selection: the list's handlers do not run.
void SetChoiceFromLine(Controls& controls, const QString& list, const QStringList& lines, qsizetype index);
