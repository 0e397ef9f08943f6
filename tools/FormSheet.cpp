/*
 * Renders a paper form into an RGB32 image, taking every position in millimetres and turning it
 * into dots through Dots. Rules, frames, boxes and tints are rectangles of whole dots filled in
 * the ink or tint colour, while text is drawn through a QPainter that lives from construction
 * until Finish. Finish ends that painter, then adds seeded paper fibres, softens the picture with
 * a separable [1 2 1] kernel and adds grain, so one seed always yields the same image; no drawing
 * call may follow it. SaveFormJpeg writes the result as a JPEG at quality 88.
 */
#include "tools/FormSheet.h"

#include <QFont>
#include <QImageWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Off-white paper colour the image is filled with before anything is drawn.
const QColor kPaper(250, 248, 241);

QString FamilyOf(Face face) {
    return face == Face::Mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
}

// Run lengths of the pattern in dots: on, off.
std::pair<int, int> Pattern(RuleStyle style) {
    switch (style) {
    case RuleStyle::Dotted: return {2, 2};
    case RuleStyle::Dashed: return {8, 5};
    case RuleStyle::Solid: break;
    }
    // Solid is one dot on and none off, so the rule loop fills it one dot at a time.
    return {1, 0};
}

// Soften with a [1 2 1] kernel in both directions, like the optics of a flatbed scanner.
QImage Soften(const QImage& in) {
    QImage pass = in;
    QImage out = in;
    const int w = in.width();
    const int h = in.height();
    auto blend = [](QRgb a, QRgb b, QRgb c) {
        // Weights 1, 2, 1 over 4, with +2 to round to nearest.
        return qRgb((qRed(a) + 2 * qRed(b) + qRed(c) + 2) / 4, (qGreen(a) + 2 * qGreen(b) + qGreen(c) + 2) / 4,
                    (qBlue(a) + 2 * qBlue(b) + qBlue(c) + 2) / 4);
    };
    for (int y = 0; y < h; ++y) {
        auto src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        auto dst = reinterpret_cast<QRgb*>(pass.scanLine(y));
        // At the edges the border pixel stands in for its missing neighbour.
        for (int x = 0; x < w; ++x) dst[x] = blend(src[std::max(x - 1, 0)], src[x], src[std::min(x + 1, w - 1)]);
    }
    // The vertical pass reads the horizontal result, so the two together give the full 3 x 3
    // kernel.
    for (int y = 0; y < h; ++y) {
        auto up = reinterpret_cast<const QRgb*>(pass.constScanLine(std::max(y - 1, 0)));
        auto mid = reinterpret_cast<const QRgb*>(pass.constScanLine(y));
        auto down = reinterpret_cast<const QRgb*>(pass.constScanLine(std::min(y + 1, h - 1)));
        auto dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) dst[x] = blend(up[x], mid[x], down[x]);
    }
    return out;
}

}  // namespace

FormSheet::FormSheet(double widthMm, double heightMm, QColor ink, QColor tint)
    : image_(Dots(widthMm), Dots(heightMm), QImage::Format_RGB32), ink_(ink), tint_(tint) {
    image_.fill(kPaper);
    // The resolution is stored in dots per metre; at 180 dpi this gives 7087.
    const int dotsPerMetre = static_cast<int>(std::lround(kPreviewDpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

FormSheet::~FormSheet() = default;

void FormSheet::FillDots(int left, int top, int width, int height, const QColor& colour) {
    painter_->fillRect(QRect(left, top, width, height), colour);
}

void FormSheet::HRule(double x1, double x2, double y, int weight, RuleStyle style) {
    // The weight is centred on the position: weight 3 covers y-1 to y+1, weight 2 covers y-1 and
    // y.
    const int top = Dots(y) - weight / 2;
    const int left = Dots(x1) - weight / 2;
    // Running half a weight past each end lets crossing rules cover each other's corners fully.
    const int right = Dots(x2) + (weight - 1) / 2;
    const auto [on, off] = Pattern(style);
    // Each run is clipped so the pattern never goes past the right end.
    for (int x = left; x <= right; x += on + off) FillDots(x, top, std::min(on, right - x + 1), weight, ink_);
}

void FormSheet::VRule(double x, double y1, double y2, int weight, RuleStyle style) {
    const int left = Dots(x) - weight / 2;
    const int top = Dots(y1) - weight / 2;
    const int bottom = Dots(y2) + (weight - 1) / 2;
    const auto [on, off] = Pattern(style);
    for (int y = top; y <= bottom; y += on + off) FillDots(left, y, weight, std::min(on, bottom - y + 1), ink_);
}

void FormSheet::Frame(const QRectF& r, int weight, RuleStyle style) {
    HRule(r.left(), r.right(), r.top(), weight, style);
    HRule(r.left(), r.right(), r.bottom(), weight, style);
    VRule(r.left(), r.top(), r.bottom(), weight, style);
    VRule(r.right(), r.top(), r.bottom(), weight, style);
}

void FormSheet::Tint(const QRectF& r) {
    const int left = Dots(r.left());
    const int top = Dots(r.top());
    // The width is right minus left, so the dot at the right edge is left untinted.
    FillDots(left, top, Dots(r.right()) - left, Dots(r.bottom()) - top, tint_);
}

void FormSheet::Box(double cx, double cy, double width, double height, int weight) {
    Frame(QRectF(cx - width / 2, cy - height / 2, width, height), weight);
}

void FormSheet::Text(const QString& text, double x, double y, double h, Anchor anchor, Face face) {
    QFont font(FamilyOf(face));
    // At least one pixel, so a tiny height still gives a valid font.
    font.setPixelSize(std::max(1, Dots(h)));
    font.setHintingPreference(QFont::PreferNoHinting);
    painter_->setFont(font);
    painter_->setPen(ink_);
    // The box is a single cell high and far wider than the sheet, so the anchor alone sets where
    // the text stands and nothing wraps or clips.
    constexpr double kWide = 4000;  // wider than any sheet
    const double cell = Dots(h);
    // The cell is centred on y, and AlignVCenter centres the line within it.
    const double top = Dots(y) - cell / 2;
    QRectF box;
    int align = Qt::AlignVCenter;
    switch (anchor) {
    case Anchor::LeftMiddle:
        box = QRectF(Dots(x), top, kWide, cell);
        align |= Qt::AlignLeft;
        break;
    case Anchor::Centre:
        box = QRectF(Dots(x) - kWide / 2, top, kWide, cell);
        align |= Qt::AlignHCenter;
        break;
    case Anchor::RightMiddle:
        box = QRectF(Dots(x) - kWide, top, kWide, cell);
        align |= Qt::AlignRight;
        break;
    }
    painter_->drawText(box, align, text);
}

void FormSheet::VerticalText(const QString& text, double x, double y, double h, double step, Face face) {
    // One character at a time, each centred on x and `step` below the last.
    for (int i = 0; i < text.size(); ++i) Text(text.mid(i, 1), x, y + i * step, h, Anchor::Centre, face);
}

QImage FormSheet::Finish(quint32 seed) {
    // The drawing painter must end before a second one opens on the same image.
    painter_.reset();
    QRandomGenerator random(seed);
    // Paper fibres: short, very faint strokes.
    {
        QPainter fibres(&image_);
        fibres.setRenderHint(QPainter::Antialiasing, true);
        fibres.setCompositionMode(QPainter::CompositionMode_Multiply);
        // About one fibre per 2500 pixels, i.e. one per 50 x 50 patch.
        const int count = image_.width() * image_.height() / 2500;
        for (int i = 0; i < count; ++i) {
            // Shades 232 to 247, drawn in Multiply mode so they can only darken the paper.
            const int shade = 232 + random.bounded(16);
            fibres.setPen(QPen(QColor(shade, shade - 2, shade - 6), 0.6));
            const QPointF from(random.bounded(image_.width()), random.bounded(image_.height()));
            // A full turn of 2π radians, any direction.
            const double angle = random.generateDouble() * 6.283185307179586;
            // Lengths of 4 to 17 dots.
            const double length = 4 + random.bounded(14);
            fibres.drawLine(from, from + QPointF(std::cos(angle) * length, std::sin(angle) * length));
        }
    }
    QImage soft = Soften(image_);
    // Grain: a dot or two of noise per pixel, the same on every channel.
    for (int y = 0; y < soft.height(); ++y) {
        auto line = reinterpret_cast<QRgb*>(soft.scanLine(y));
        for (int x = 0; x < soft.width(); ++x) {
            // n is -2 to 2 and is added equally to all three channels, clamped to 0 to 255.
            const int n = static_cast<int>(random.bounded(5)) - 2;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                           std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    return soft;
}

bool SaveFormJpeg(const QImage& image, const QString& path, QString* error) {
    QImageWriter writer(path, "jpeg");
    writer.setQuality(88);
    if (writer.write(image)) return true;
    // The error text is set only when a pointer is given.
    if (error) *error = writer.errorString();
    return false;
}
