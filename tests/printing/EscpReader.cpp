/*
 * Reads an ESC/P byte stream into pages of dots and text runs on a 1/360" grid, and compares such
 * dots or lays them over a scan for the tests. A Reader walks the bytes once. Step handles plain
 * bytes, Escape and ParenCommand handle ESC sequences, Graphics plots ESC * columns through
 * SetDot, and Text joins neighbouring characters into runs. The cursor, spacing, units and current
 * page are state shared by these steps, and EndLine must run before any vertical move so that the
 * finished line's pass is counted. The first error is kept and stops Run.
 */
#include "EscpReader.h"

#include "base/TextFile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kEsc = 0x1b;
constexpr char kFs = 0x1c;

// Reads one Format_Mono bit, with the most significant bit leftmost; coordinates outside the image
// count as no ink, so images of different sizes can be probed alike.
bool InkAt(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    return image.constScanLine(y)[x >> 3] & (0x80 >> (x & 7));
}

// One graphics mode: columns per inch, bytes per column and the rows between its dots (1/360").
struct GraphicsMode {
    int columnsPerInch;
    int bytesPerColumn;
    int rowPitch;
};

// Example: mode 39 gives 180 columns per inch, so each column advances 360/180 = 2 units, and its
// 3 bytes are 24 dots 2 units apart. An unknown m returns false and leaves *mode as it was.
bool ModeOf(int m, GraphicsMode* mode) {
    switch (m) {
    case 0: *mode = {60, 1, 6}; return true;
    case 1: case 2: *mode = {120, 1, 6}; return true;
    case 6: *mode = {90, 1, 6}; return true;
    case 32: *mode = {60, 3, 2}; return true;
    case 33: *mode = {120, 3, 2}; return true;
    case 38: *mode = {90, 3, 2}; return true;
    case 39: *mode = {180, 3, 2}; return true;
    case 40: *mode = {360, 3, 2}; return true;
    case 71: *mode = {180, 6, 1}; return true;
    case 72: case 73: *mode = {360, 6, 1}; return true;
    default: return false;
    }
}

class Reader {
public:
    // Only a reference to the bytes is kept, so they must outlive the Reader; ReadEscp finishes
    // Run within one expression.
    explicit Reader(const QByteArray& bytes) : b_(bytes) { Reset(); }

    EscpStream Run() {
        while (at_ < b_.size() && stream_.error.isEmpty()) Step();
        // Ink or text after the last FF never becomes a page; it is only flagged.
        stream_.trailing = !page_.dots.isNull() || !page_.texts.isEmpty();
        return stream_;
    }

private:
    // The ESC @ defaults in 1/360" units: 60 is 1/6" line spacing and 36 is 10 characters per
    // inch. The row y_, the page, oneWay_ and runWidth_ are left as they are.
    void Reset() {
        lineSpacing_ = 60;
        unit_ = 1;  // ESC ( U: 1/360"
        absoluteUnit_ = 6;
        relativeUnit_ = 2;
        leftMargin_ = 0;
        pitch_ = 36;
        kanji_ = false;
        x_ = leftMargin_;
    }
    void Fail(const QString& why) {
        // The offset is the position after the bytes read so far, not the start of the command.
        if (stream_.error.isEmpty()) stream_.error = QStringLiteral("%1 (byte %2)").arg(why).arg(at_);
    }
    // On a shortfall at_ jumps to the end, so Run stops without reading past the buffer.
    bool Need(qsizetype n) {
        if (at_ + n <= b_.size()) return true;
        Fail(QStringLiteral("the stream ends inside a command"));
        at_ = b_.size();
        return false;
    }
    int Byte() { return uchar(b_[at_++]); }
    int Word() {
        // Low byte first, read in its own statement because the order in which the operands of |
        // are evaluated is unspecified.
        const int low = Byte();
        return low | (Byte() << 8);
    }
    // A line ends: what the head was sent is printed.
    void EndLine() {
        // lineRight_ is the rightmost dot column since the last EndLine, and -1 when there was
        // none, so text and blank lines add no pass. Example: a rightmost dot at 719 adds 720/360
        // = 2 inches.
        if (lineRight_ >= 0) {
            ++page_.passes;
            page_.travelInches += (lineRight_ + 1) / 360.0;
        }
        lineRight_ = -1;
    }
    void MoveDown(int units) {
        EndLine();
        y_ += units;
    }
    void SetDot(int x, int y) {
        if (x < 0 || y < 0) {
            Fail(QStringLiteral("a dot left of the margin stop or above the top-of-form"));
            return;
        }
        QImage& d = page_.dots;
        // Grows with 512 dots of room beyond the new dot, so that the image is not rebuilt for
        // each dot.
        if (d.isNull() || x >= d.width() || y >= d.height()) {
            QImage grown(std::max(d.isNull() ? 0 : d.width(), x + 1 + 512), std::max(d.isNull() ? 0 : d.height(), y + 1 + 512),
                         QImage::Format_Mono);
            grown.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            grown.fill(0);
            // The dots only: the bits that pad a line out to its bytes hold anything.
            for (int r = 0; !d.isNull() && r < d.height(); ++r) {
                std::copy_n(d.constScanLine(r), d.width() / 8, grown.scanLine(r));
                // The last partial byte is copied bit by bit, so that its padding does not turn
                // into ink in the wider image.
                for (int c = d.width() / 8 * 8; c < d.width(); ++c)
                    if (InkAt(d, c, r)) grown.scanLine(r)[c >> 3] |= uchar(0x80 >> (c & 7));
            }
            d = grown;
        }
        d.scanLine(y)[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    void Graphics() {
        // The mode byte and the two-byte column count; the data follows as columns times
        // bytesPerColumn bytes.
        if (!Need(3)) return;
        const int m = Byte();
        GraphicsMode mode;
        if (!ModeOf(m, &mode)) return Fail(QStringLiteral("ESC * %1 is no graphics mode").arg(m));
        page_.modes.insert(m);
        const int columns = Word();
        if (!Need(qsizetype(columns) * mode.bytesPerColumn)) return;
        const int step = 360 / mode.columnsPerInch;
        const bool oneDotApart = mode.columnsPerInch == 360;
        bool inked = false;
        QVector<uchar> previous(mode.bytesPerColumn, 0);
        for (int c = 0; c < columns; ++c) {
            const int x = x_ + c * step;
            for (int k = 0; k < mode.bytesPerColumn; ++k) {
                const uchar byte = uchar(b_[at_ + qsizetype(c) * mode.bytesPerColumn + k]);
                // At 360 columns per inch consecutive columns are one dot apart, so a bit set in
                // the same byte of two columns in a row is a neighbouring pair. previous starts at
                // zero, so the first column never counts.
                if (oneDotApart && (byte & previous[k])) ++page_.neighboursInOnePass;
                previous[k] = byte;
                for (int bit = 0; bit < 8; ++bit) {
                    if (!(byte & (0x80 >> bit))) continue;
                    inked = true;
                    // A column's bytes stack top to bottom, most significant bit first. Example:
                    // mode 72 has 6 bytes, giving 48 rows 1 unit apart.
                    SetDot(x, y_ + (k * 8 + bit) * mode.rowPitch);
                    lineRight_ = std::max(lineRight_, x);
                }
            }
        }
        at_ += qsizetype(columns) * mode.bytesPerColumn;
        if (!inked) ++page_.inklessGraphics;
        // Only x_ moves; the head stays on its row until a vertical command.
        x_ += columns * step;
    }
    void Text(const QString& text, bool kanji, int width) {
        if (!page_.texts.isEmpty()) {
            EscpTextRun& last = page_.texts.last();
            // A character joins the last run only on the same row and in the same kind, and only
            // where that run ended. runWidth_ belongs to the last run alone, so any cursor move
            // starts a new run. Example: "AB" at 0 with pitch 36 makes one run 72 wide.
            if (last.y == y_ && last.kanji == kanji && last.x + runWidth_ == x_) {
                last.text += text;
                runWidth_ += width;
                x_ += width;
                return;
            }
        }
        page_.texts.push_back({x_, y_, text, kanji});
        runWidth_ = width;
        x_ += width;
    }
    void ParenCommand() {
        if (!Need(3)) return;
        const int c = Byte();
        const int length = Word();
        if (!Need(length)) return;
        const qsizetype start = at_;
        // The command is c, nL nH, then length parameter bytes; afterwards at_ goes to start +
        // length, so any parameter bytes left unread are skipped.
        auto arg = [&](int i) { return uchar(b_[start + i]); };
        switch (c) {
        // Example: a parameter of 10 gives unit 1 (1/360") and 20 gives 2; values below 10 are
        // held at 1.
        case 'U': if (length >= 1) unit_ = std::max(1, arg(0) / 10); break;
        // MoveDown(0) ends the line, so its pass is counted before the row is replaced.
        case 'V': MoveDown(0); y_ = (arg(0) | arg(1) << 8) * unit_; break;
        case 'v': MoveDown(qint16(arg(0) | arg(1) << 8) * unit_); break;
        case '$': x_ = leftMargin_ + int(arg(0) | arg(1) << 8 | arg(2) << 16) * unit_; break;
        case 'C': case 'c': break;  // page length and margins: the form is placed by the paper's edge
        default: return Fail(QStringLiteral("ESC ( %1 is not understood").arg(QChar(c)));
        }
        at_ = start + length;
    }
    void Escape() {
        if (!Need(1)) return;
        const int c = Byte();
        switch (c) {
        case '@': EndLine(); Reset(); return;
        // 36, 30 and 24 units are 10, 12 and 15 characters per inch.
        case 'P': pitch_ = 36; return;
        case 'M': pitch_ = 30; return;
        case 'g': pitch_ = 24; return;
        // Each takes one parameter byte; only ESC U keeps it, where 1 or '1' turns one-way
        // printing on. ESC C 0 reads one more byte.
        case 'x': case 'U': case 'N': case 'Q': case 'C':
            if (!Need(1)) return;
            {
                const int n = Byte();
                if (c == 'U') oneWay_ = n == 1 || n == '1';
                if (c == 'C' && n == 0 && Need(1)) Byte();
            }
            return;
        case 'O': return;
        case 'l': if (Need(1)) leftMargin_ = Byte() * pitch_; return;
        // The tab list is read up to its terminating zero and dropped.
        case 'D': while (Need(1) && Byte() != 0) {} return;
        // The parameter is in 1/180", so it is doubled.
        case 'J': if (Need(1)) MoveDown(2 * Byte()); return;
        case '3': if (Need(1)) lineSpacing_ = 2 * Byte(); return;
        case '+': if (Need(1)) lineSpacing_ = Byte(); return;
        case 'A': if (Need(1)) lineSpacing_ = 6 * Byte(); return;
        case '2': lineSpacing_ = 60; return;
        case '0': lineSpacing_ = 45; return;
        case '$': if (Need(2)) x_ = leftMargin_ + Word() * absoluteUnit_; return;
        case '\\': if (Need(2)) x_ += qint16(Word()) * relativeUnit_; return;
        case '*': Graphics(); return;
        case '(': ParenCommand(); return;
        default: Fail(QStringLiteral("ESC %1 is not understood").arg(c)); return;
        }
    }
    // In kanji mode a byte from 0x21 to 0x7e starts a two-byte JIS code, kept as four upper-case
    // hex digits 60 units wide. Example: 0x30 0x21 gives "3021".
    void Step() {
        const int c = Byte();
        if (kanji_ && c >= 0x21 && c <= 0x7e) {
            if (!Need(1)) return;
            const int second = Byte();
            return Text(QStringLiteral("%1%2").arg(c, 2, 16, QChar(u'0')).arg(second, 2, 16, QChar(u'0')).toUpper(), true,
                        60);
        }
        switch (c) {
        case kEsc: return Escape();
        case kFs:
            if (!Need(1)) return;
            switch (Byte()) {
            case '&': kanji_ = true; return;
            case '.': kanji_ = false; return;
            default: return Fail(QStringLiteral("FS %1 is not understood").arg(uchar(b_[at_ - 1])));
            }
        case 0x12: return;  // DC2: condensed printing off, which this reader never turns on
        case '\r': EndLine(); x_ = leftMargin_; return;
        case '\n': MoveDown(lineSpacing_); x_ = leftMargin_; return;
        // Tab stops every 8 characters from the margin. Example: pitch 36, margin 0, x 100 gives
        // (100/288 + 1) * 288 = 288.
        case '\t': x_ = leftMargin_ + ((x_ - leftMargin_) / (8 * pitch_) + 1) * 8 * pitch_; return;
        case '\f':
            EndLine();
            page_.oneWay = oneWay_;
            stream_.pages.push_back(page_);
            // The settings carry over to the next page; only its content and the cursor start
            // again.
            page_ = {};
            y_ = 0;
            x_ = leftMargin_;
            return;
        default:
            if (c >= 0x20 && c <= 0x7e && !kanji_) return Text(QString(QChar(c)), false, pitch_);
            return Fail(QStringLiteral("byte 0x%1 is not understood").arg(c, 2, 16, QChar(u'0')));
        }
    }

    const QByteArray& b_;
    qsizetype at_ = 0;
    EscpStream stream_;
    EscpPage page_;
    int x_ = 0, y_ = 0;
    int lineSpacing_ = 60, unit_ = 1, absoluteUnit_ = 6, relativeUnit_ = 2, leftMargin_ = 0, pitch_ = 36;
    // The width of the last text run, used to tell whether the next character continues it.
    int runWidth_ = 0;
    int lineRight_ = -1;
    bool kanji_ = false;
    bool oneWay_ = false;
};

}  // namespace

EscpStream ReadEscp(const QByteArray& bytes) { return Reader(bytes).Run(); }

QImage DotsAt360(const QImage& raster, int dotsPerInchX) {
    // Each pixel goes to column x*sx and row 2y, so odd rows stay blank. Example: at 180 dpi sx is
    // 2 and pixel (3, 5) lands on (6, 10).
    const int sx = 360 / dotsPerInchX;
    QImage out(raster.width() * sx, raster.height() * 2, QImage::Format_Mono);
    out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    out.fill(0);
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if (InkAt(raster, x, y)) out.scanLine(2 * y)[(x * sx) >> 3] |= uchar(0x80 >> ((x * sx) & 7));
    return out;
}

namespace {

bool RowBlank(const QImage& image, int y) {
    // Rows past the end are blank; the padding bits of the last byte are not read.
    if (y >= image.height()) return true;
    const uchar* line = image.constScanLine(y);
    for (int i = 0; i < image.width() / 8; ++i)
        if (line[i]) return false;
    for (int x = image.width() / 8 * 8; x < image.width(); ++x)
        if (InkAt(image, x, y)) return false;
    return true;
}

}  // namespace

QString SameInk(const QImage& a, const QImage& b) {
    const int width = std::max(a.width(), b.width()), height = std::max(a.height(), b.height());
    int differences = 0;
    QString first;
    for (int y = 0; y < height; ++y) {
        // Rows blank in both are skipped; beyond that every dot of the larger width is compared,
        // and InkAt treats the part outside the smaller image as blank.
        if (RowBlank(a, y) && RowBlank(b, y)) continue;
        for (int x = 0; x < width; ++x)
            if (InkAt(a, x, y) != InkAt(b, x, y)) {
                if (first.isEmpty()) first = QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(InkAt(a, x, y)).arg(InkAt(b, x, y));
                ++differences;
            }
    }
    return differences ? QStringLiteral("%1 dots differ, the first at %2").arg(differences).arg(first) : QString();
}

QImage OverlayOnScan(const EscpPage& page, const QImage& scan) {
    QImage out = scan.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    // A white wash at alpha 150 fades the scan.
    painter.fillRect(out.rect(), QColor(255, 255, 255, 150));
    painter.end();
    for (int y = 0; y < page.dots.height(); ++y)
        for (int x = 0; x < page.dots.width(); ++x)
            if (InkAt(page.dots, x, y) && out.rect().contains(x / 2, y / 2)) out.setPixel(x / 2, y / 2, qRgb(220, 0, 0));
    painter.begin(&out);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 220));
    const QFontMetrics metrics(font);
    for (const EscpTextRun& run : page.texts) {
        // Kanji take four hex digits per character and are drawn 30 pixels apart (60 units), ANK
        // one character 18 apart (36 units), whatever pitch was in force.
        const int size = run.kanji ? 4 : 1, width = run.kanji ? 30 : 18;
        for (qsizetype i = 0; i < run.text.size(); i += size) {
            QString character = run.text.mid(i, size);
            if (run.kanji) {
                // JIS to Shift_JIS, which the common text reader decodes as code page 932.
                const int high = character.left(2).toInt(nullptr, 16), low = character.mid(2).toInt(nullptr, 16);
                // Example: "3021" gives first (0x31)/2 + 0x70 = 0x88 and, since 0x30 is even,
                // second 0x21 + 0x7e = 0x9F.
                const int first = (high + 1) / 2 + (high <= 0x5e ? 0x70 : 0xb0);
                const int second = high % 2 ? low + (low >= 0x60 ? 0x20 : 0x1f) : low + 0x7e;
                character = DecodeText(QByteArray(1, char(first)) + char(second));
            }
            const int left = run.x / 2 + int(i / size) * width;
            // The ascent is added so that run.y, the line's top, is the top of the glyph box.
            painter.drawText(QPoint(left, run.y / 2 + metrics.ascent()), character);
        }
    }
    return out;
}
