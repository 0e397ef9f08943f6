#include "printing/EscpEncoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr char kEsc = 0x1b;
constexpr char kFs = 0x1c;
constexpr char kFormFeed = 0x0c;
constexpr int kMostRowsPerMove = 255;  // ESC J takes one byte
constexpr int kUnitsPerInchOfStart = 60;  // ESC $ counts 1/60"

bool RowHasInk(const QImage& dots, int row) {
    const uchar* line = dots.constScanLine(row);
    const int fullBytes = dots.width() / 8;
    for (int i = 0; i < fullBytes; ++i)
        if (line[i]) return true;
    const int rest = dots.width() % 8;
    return rest && (line[fullBytes] & (0xff00 >> rest) & 0xff);
}

bool Ink(const uchar* line, int column) { return line[column >> 3] & (0x80 >> (column & 7)); }

void MoveDown(QByteArray& out, int rows) {
    while (rows > 0) {
        const int step = std::min(rows, kMostRowsPerMove);
        out.append(kEsc).append('J').append(char(step));
        rows -= step;
    }
}

// The three bytes of each column of one band, top pin first, over all its columns.
struct Band {
    int columns = 0;
    std::vector<uchar> bytes;

    Band(const QImage& dots, int top) : columns(dots.width()), bytes(size_t(columns) * 3, 0) {
        const int rows = std::min(kEscpBandRows, dots.height() - top);
        for (int r = 0; r < rows; ++r) {
            const uchar* line = dots.constScanLine(top + r);
            const uchar bit = uchar(0x80 >> (r & 7));
            const int byte = r >> 3;
            // Whole bytes of eight blank columns are passed over at once.
            for (int b = 0; b < (columns + 7) / 8; ++b) {
                if (!line[b]) continue;
                const int last = std::min(columns, b * 8 + 8);
                for (int c = b * 8; c < last; ++c)
                    if (Ink(line, c)) bytes[size_t(c) * 3 + byte] |= bit;
            }
        }
    }
    bool Inked(int column) const {
        const uchar* b = &bytes[size_t(column) * 3];
        return b[0] | b[1] | b[2];
    }
};

// One pass of the head over the band's columns of the given parity (every column: parity -1);
// `before` goes first when the pass has ink. False when it has none: nothing is sent.
bool AppendPass(QByteArray& out, const Band& band, int dotsPerInchX, int parity, const QByteArray& before = {}) {
    const int step = parity < 0 ? 1 : 2;
    int first = parity < 0 ? 0 : parity, last = -1;
    while (first < band.columns && !band.Inked(first)) first += step;
    if (first >= band.columns) return false;
    for (int c = first; c < band.columns; c += step)
        if (band.Inked(c)) last = c;
    const int dotsPerUnit = dotsPerInchX / kUnitsPerInchOfStart;
    const int unit = first / dotsPerUnit;
    const int start = unit * dotsPerUnit;
    const int count = last - start + 1;
    out.append(before);
    out.append(kEsc).append('$').append(char(unit & 0xff)).append(char(unit >> 8));
    out.append(kEsc).append('*').append(char(dotsPerInchX == 360 ? 40 : 39));
    out.append(char(count & 0xff)).append(char(count >> 8));
    const qsizetype at = out.size();
    out.resize(at + qsizetype(count) * 3);
    char* data = out.data() + at;
    std::memset(data, 0, size_t(count) * 3);
    for (int c = first; c <= last; c += step) std::memcpy(data + size_t(c - start) * 3, &band.bytes[size_t(c) * 3], 3);
    return true;
}

void AppendText(QByteArray& out, const EscpText& text, int dotsPerInchX) {
    const int dotsPerUnit = dotsPerInchX / kUnitsPerInchOfStart;
    const int unit = text.x / dotsPerUnit;
    const int rest = (text.x - unit * dotsPerUnit) * 180 / dotsPerInchX;  // ESC \ counts 1/180"
    out.append(kEsc).append('$').append(char(unit & 0xff)).append(char(unit >> 8));
    if (rest) out.append(kEsc).append('\\').append(char(rest)).append('\0');
    bool kanji = false;
    for (const QChar c : text.text) {
        const int code = PrinterFontCode(c);
        if ((code > 0xff) != kanji) {
            kanji = !kanji;
            out.append(kFs).append(kanji ? '&' : '.');
        }
        if (kanji) out.append(char(code >> 8));
        out.append(char(code & 0xff));
    }
    if (kanji) out.append(kFs).append('.');
}

}  // namespace

QImage InkDots(const QImage& page) {
    const QImage grey = page.format() == QImage::Format_Grayscale8 ? page : page.convertToFormat(QImage::Format_Grayscale8);
    QImage dots(grey.size(), QImage::Format_Mono);
    dots.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dots.fill(0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = dots.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (in[x] < 128) out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return dots;
}

QByteArray EncodeEscpPage(const QImage& dots, int dotsPerInchX, QVector<EscpText> texts) {
    QByteArray out;
    out.append(kEsc).append('@');
    out.append(kEsc).append('U').append('\x01');
    std::stable_sort(texts.begin(), texts.end(), [](const EscpText& a, const EscpText& b) { return a.row < b.row; });
    int row = 0;  // where the head is: the first row of the band it prints next
    qsizetype next = 0;  // the first text not yet sent
    // The texts whose line lies above `end`; the paper only ever moves up.
    const auto textsAbove = [&](int end) {
        for (; next < texts.size() && texts[next].row < end; ++next) {
            MoveDown(out, texts[next].row - row);
            row = texts[next].row;
            AppendText(out, texts[next], dotsPerInchX);
        }
    };
    for (int r = 0;; r += kEscpBandRows) {
        while (r < dots.height() && !RowHasInk(dots, r)) ++r;
        textsAbove(r);
        if (r >= dots.height()) break;
        // The move prints the band before it; the form feed prints the last one.
        MoveDown(out, r - row);
        row = r;
        const Band band(dots, r);
        if (dotsPerInchX == 360) {
            // The second pass over the same rows starts again from the margin stop.
            const bool even = AppendPass(out, band, dotsPerInchX, 0);
            AppendPass(out, band, dotsPerInchX, 1, even ? QByteArray("\r") : QByteArray());
        } else {
            AppendPass(out, band, dotsPerInchX, -1);
        }
    }
    textsAbove(std::numeric_limits<int>::max());
    out.append(kFormFeed);
    return out;
}
