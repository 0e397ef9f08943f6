#pragma once

#include "render/DrawingSurface.h"

#include <QString>
#include <QVector>

// Text printed in a passbook printer's own fonts: its ANK characters and its kanji font (JIS X
// 0208), placed where the page's own text would be drawn. Characters it has no font for are
// drawn as dots like everything else on the page.

// The printer's characters are 24 dot rows high (1/7.5"), centred on the cell of the text.
inline constexpr int kEscpCharRows = 24;

// The character's code in the printer's fonts: an ANK byte (0x20 to 0x7E), a JIS code of its
// kanji font (0x2121 to 0x747E), or 0 when it has none. The backslash and the tilde are left to
// the dots, since printers show them as "¥" and "‾" or as themselves by their country setting.
int PrinterFontCode(QChar c);

// One run of the printer's characters, all of which PrinterFontCode knows.
struct EscpText {
    int x = 0;    // the first character's left edge, in columns of the page (1/180" or 1/360")
    int row = 0;  // the characters' top, in rows of 1/180" from the top-of-form
    QString text;
    bool operator==(const EscpText&) const = default;
};

// The page's surface when text goes in the printer's fonts: lines, frames and the characters the
// printer has no font for are drawn on `dots`, the surface of the page's dots; each text's run of
// printable characters is kept instead, where the text would have put its first character.
class PrinterFontSurface : public DrawingSurface {
public:
    // A text's run in the page's dots: the cell's top-left corner and its height.
    struct Run {
        int x = 0, top = 0, cellHeight = 0;
        QString text;
    };

    explicit PrinterFontSurface(DrawingSurface& dots) : dots_(dots) {}

    QVector<Run> TakeRuns() { return std::exchange(runs_, {}); }

    void SetFontFace(const QString& family) override { dots_.SetFontFace(family); }
    QString FontFace() const override { return dots_.FontFace(); }
    void SetFontColor(const QColor& color) override { dots_.SetFontColor(color); }
    void SetFontCellHeight(int dots) override { dots_.SetFontCellHeight(dots); }
    void SetBrushClear() override { dots_.SetBrushClear(); }
    void SetPenColor(const QColor& color) override { dots_.SetPenColor(color); }
    void SetPenWidth(int dots) override { dots_.SetPenWidth(dots); }
    void SetPenStyle(PenStyle style) override { dots_.SetPenStyle(style); }
    int TextWidth(const QString& text) override { return dots_.TextWidth(text); }
    int TextHeight(const QString& text) override { return dots_.TextHeight(text); }
    // Measured in the page's font: each stretch of characters starts where it would be drawn.
    void TextOut(int x, int y, const QString& text) override;
    void Rectangle(int left, int top, int right, int bottom) override { dots_.Rectangle(left, top, right, bottom); }
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) override {
        dots_.RoundRect(left, top, right, bottom, cornerWidth, cornerHeight);
    }
    void MoveTo(int x, int y) override { dots_.MoveTo(x, y); }
    void LineTo(int x, int y) override { dots_.LineTo(x, y); }

private:
    DrawingSurface& dots_;
    QVector<Run> runs_;
};

// The runs of a page drawn at `dotsPerInch` both ways as the printer places them: 24 rows high,
// centred on their cells (never above the top-of-form), in rows of 1/180".
QVector<EscpText> PlacedTexts(const QVector<PrinterFontSurface::Run>& runs, int dotsPerInch);
