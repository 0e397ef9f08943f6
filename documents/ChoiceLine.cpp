#include "documents/ChoiceLine.h"

#include "base/Controls.h"

QStringList ChoiceLine(const Controls& c, const QString& list) {
    if (c.CurrentIndex(list) <= 0) return {};
    return {c.Text(list)};
}

void SetChoiceFromLine(Controls& c, const QString& list, const QStringList& lines, qsizetype index) {
    const qsizetype item = index < lines.size() ? c.Items(list).indexOf(lines[index]) : -1;
    c.SetCurrentIndex(list, item > 0 ? int(item) : 0);
}
