#pragma once

#include <QFont>
#include <QString>

// A font given by its cell height in dots (ascent + descent), and the measures of text in it.
// The QPainter surface and the test recorder both measure through it, so their figures agree.
class CellFont {
public:
    explicit CellFont(QString face = QString(), int cellHeight = 16);

    void SetFace(const QString& face);
    const QString& Face() const { return face_; }
    // A negative height asks for that em height instead, as the form layouts' own platform did;
    // 0 gives a font that measures nothing and draws nothing.
    void SetCellHeight(int dots);
    int CellHeight() const { return cellHeight_; }

    bool DrawsNothing() const { return cellHeight_ == 0; }
    const QFont& Font() const { return font_; }
    int Ascent() const { return ascent_; }
    // The asked cell height; where the face's rounded ascent and descent cannot make it exactly,
    // the glyphs are one dot smaller and the cell keeps the asked height.
    int TextHeight() const { return cellHeight_ > 0 ? cellHeight_ : ascent_ + descent_; }
    int TextWidth(const QString& text) const;

private:
    void Resolve();

    QString face_;
    int cellHeight_;
    QFont font_;
    int ascent_ = 0;
    int descent_ = 0;
};
