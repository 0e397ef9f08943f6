#include "layout/LayoutWriter.h"

#include "base/NumberText.h"
#include "layout/LayoutSyntax.h"

#include <cmath>

namespace {

bool IsLayoutBlank(QChar c) { return c.unicode() <= 0x0020 || c.unicode() == 0x3000; }

}  // namespace

int FindLayoutKeyLine(const TextDocument& document, const QString& key) {
    for (int i = document.LineCount() - 1; i >= 0; --i)
        if (SplitLayoutLine(document.Line(i)).key == key) return i;
    return -1;
}

QString LayoutValue(const TextDocument& document, const QString& key) {
    const int line = FindLayoutKeyLine(document, key);
    return line < 0 ? QString() : SplitLayoutLine(document.Line(line)).value;
}

QString WithLayoutValue(const QString& line, const QString& value) {
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0) return line;
    const qsizetype comment = line.indexOf(QStringLiteral("//"), comma + 1);
    const qsizetype stop = comment < 0 ? line.size() : comment;
    qsizetype begin = comma + 1;
    while (begin < stop && IsLayoutBlank(line[begin])) ++begin;
    qsizetype end = stop;
    while (end > begin && IsLayoutBlank(line[end - 1])) --end;
    QString tail = line.mid(end);
    // Padding of plain spaces before the comment takes up the change in length, one space kept.
    const qsizetype grow = value.size() - (end - begin);
    if (comment >= 0 && grow != 0) {
        qsizetype spaces = 0;
        while (spaces < tail.size() && tail[spaces] == u' ') ++spaces;
        const qsizetype wanted = std::max<qsizetype>(1, spaces - grow);
        if (spaces > 1) tail = QString(wanted, u' ') + tail.mid(spaces);
    }
    return line.left(begin) + value + tail;
}

void SetLayoutValue(TextDocument& document, const QString& key, const QString& value) {
    const int line = FindLayoutKeyLine(document, key);
    if (line < 0)
        document.AppendLine(key + u',' + value);
    else
        document.SetLine(line, WithLayoutValue(document.Line(line), value));
}

QString LayoutNumberText(double value) {
    double rounded = std::round(value * 100) / 100;
    if (rounded == 0) rounded = 0;  // no "-0"
    return FormatNumber(rounded);
}
