#include "render/CellFont.h"

#include "render/FontFamilies.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// Far above any sheet at any printer resolution; keeps a wild layout value from asking the font
// engine for glyphs it cannot build.
constexpr int kLargestPixelSize = 16384;

struct Cell {
    int ascent;
    int descent;
    int height() const { return ascent + descent; }
};

// A face named in another language than the session's is drawn in the family Qt lists for it.
QFont FontAt(const QString& face, int pixelSize) {
    const QString family = InstalledFamily(face);
    QFont font(family.isEmpty() ? face : family);
    font.setPixelSize(pixelSize);
    return font;
}

Cell CellAt(const QString& face, int pixelSize) {
    const QFontMetrics metrics(FontAt(face, pixelSize));
    return {metrics.ascent(), metrics.descent()};
}

// The largest pixel size whose cell is not higher than `dots` (at least 1). The cell grows with
// the pixel size, so a guess from one measurement and a few steps find it.
int PixelSizeForCell(const QString& face, int dots) {
    static QHash<QPair<QString, int>, int> known;
    const auto key = qMakePair(face, dots);
    if (auto it = known.constFind(key); it != known.cend()) return it.value();

    const int start = std::min(dots, kLargestPixelSize);
    const int first = CellAt(face, start).height();
    int size = first > 0 ? static_cast<int>(static_cast<long long>(start) * dots / first) : start;
    size = std::clamp(size, 1, kLargestPixelSize);
    while (size > 1 && CellAt(face, size).height() > dots) --size;
    while (size < kLargestPixelSize && CellAt(face, size + 1).height() <= dots) ++size;
    known.insert(key, size);
    return size;
}

}  // namespace

CellFont::CellFont(QString face, int cellHeight) : face_(std::move(face)), cellHeight_(cellHeight) {}

void CellFont::SetFace(const QString& face) {
    if (face == face_) return;
    face_ = face;
    resolved_ = false;
}

void CellFont::SetCellHeight(int dots) {
    if (dots == cellHeight_) return;
    cellHeight_ = dots;
    resolved_ = false;
}

const QFont& CellFont::Font() const {
    Resolve();
    return font_;
}

int CellFont::Ascent() const {
    Resolve();
    return ascent_;
}

int CellFont::TextHeight() const {
    if (cellHeight_ > 0) return cellHeight_;
    Resolve();
    return ascent_ + descent_;
}

void CellFont::Resolve() const {
    if (std::exchange(resolved_, true)) return;
    if (cellHeight_ == 0) {
        ascent_ = descent_ = 0;
        return;
    }
    const int pixelSize = cellHeight_ > 0 ? PixelSizeForCell(face_, cellHeight_)
                                          : std::min(kLargestPixelSize, -std::max(cellHeight_, -kLargestPixelSize));
    font_ = FontAt(face_, pixelSize);
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
}

int CellFont::TextWidth(const QString& text) const {
    if (DrawsNothing() || text.isEmpty()) return 0;
    return QFontMetrics(Font()).horizontalAdvance(text);
}
