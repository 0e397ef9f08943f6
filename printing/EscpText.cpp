#include "printing/EscpText.h"

#include "base/TextFile.h"

#include <algorithm>

namespace {

// The JIS code of a Shift_JIS pair, or 0 outside the rows of JIS X 0208 (1 to 8 and 16 to 84):
// code page 932's own rows (NEC's 13, IBM's 89 and above) are no printer's kanji font.
int JisOfShiftJis(int first, int second) {
    int high = (first <= 0x9f ? first - 0x71 : first - 0xb1) * 2 + 1;
    if (second > 0x7f) --second;
    int low;
    if (second >= 0x9e) {
        ++high;
        low = second - 0x7d;
    } else {
        low = second - 0x1f;
    }
    const int row = high - 0x20;
    if (!((row >= 1 && row <= 8) || (row >= 16 && row <= 84)) || low < 0x21 || low > 0x7e) return 0;
    return high << 8 | low;
}

}  // namespace

int PrinterFontCode(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u <= 0x7e) return u == u'\\' || u == u'~' ? 0 : u;
    if (c.isSurrogate() || u < 0x80) return 0;
    const QByteArray sjis = EncodeCp932(QString(c));
    if (sjis.size() != 2) return 0;  // "?", a half-width kana or the yen mark: one byte
    return JisOfShiftJis(uchar(sjis[0]), uchar(sjis[1]));
}

void PrinterFontSurface::TextOut(int x, int y, const QString& text) {
    const int cellHeight = dots_.TextHeight(text);
    for (qsizetype start = 0; start < text.size();) {
        const bool printable = PrinterFontCode(text[start]) != 0;
        qsizetype end = start + 1;
        while (end < text.size() && (PrinterFontCode(text[end]) != 0) == printable) ++end;
        const QString part = text.mid(start, end - start);
        const int left = x + (start ? dots_.TextWidth(text.left(start)) : 0);
        if (printable)
            runs_.push_back({left, y, cellHeight, part});
        else
            dots_.TextOut(left, y, part);
        start = end;
    }
}

QVector<EscpText> PlacedTexts(const QVector<PrinterFontSurface::Run>& runs, int dotsPerInch) {
    const int dotsPerRow = dotsPerInch / 180;
    QVector<EscpText> placed;
    placed.reserve(runs.size());
    for (const PrinterFontSurface::Run& run : runs) {
        const int top = run.top + (run.cellHeight - kEscpCharRows * dotsPerRow) / 2;
        placed.push_back({std::max(0, run.x), std::max(0, top) / dotsPerRow, run.text});
    }
    return placed;
}
