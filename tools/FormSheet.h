#pragma once

#include "render/Units.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <memory>

// Millimetres to image dots at 180 dpi, rounded as the program rounds, so that a position in a
// layout file and the ink drawn for it land on the same dot.
inline int Dots(double mm) { return MmToPreviewDots(mm); }

enum class RuleStyle { Solid, Dotted, Dashed };
enum class Anchor { LeftMiddle, Centre, RightMiddle };
enum class Face { Mincho, Gothic };

// A blank pre-printed paper form drawn at 180 dpi, one image pixel per printer dot. All
// arguments are millimetres from the form's top-left corner. Rules and boxes are whole dots
// wide and sit exactly on the converted positions; only the lettering is antialiased.
class FormSheet {
public:
    FormSheet(double widthMm, double heightMm, QColor ink, QColor tint);
    ~FormSheet();

    // `weight` is the line width in dots, centred on the position.
    void HRule(double x1, double x2, double y, int weight = 1, RuleStyle style = RuleStyle::Solid);
    void VRule(double x, double y1, double y2, int weight = 1, RuleStyle style = RuleStyle::Solid);
    void Frame(const QRectF& r, int weight = 1, RuleStyle style = RuleStyle::Solid);
    void Tint(const QRectF& r);
    // A small printed box centred on (cx, cy).
    void Box(double cx, double cy, double width, double height, int weight = 1);

    // Lettering with cell height h, placed by the anchor point (x, y).
    void Text(const QString& text, double x, double y, double h, Anchor anchor, Face face);
    // One character under the other, centred on x, the first one centred on y.
    void VerticalText(const QString& text, double x, double y, double h, double step, Face face);

    // Ends the drawing and returns the sheet with a faint, reproducible paper texture and the
    // slight softness of a scan.
    QImage Finish(quint32 seed);

private:
    void FillDots(int left, int top, int width, int height, const QColor& colour);

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    QColor ink_;
    QColor tint_;
};

// Writes a JPEG that declares 180 dpi in its JFIF header.
bool SaveFormJpeg(const QImage& image, const QString& path, QString* error);
