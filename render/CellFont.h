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
    const QFont& Font() const;
    int Ascent() const;
    // The asked cell height; where the face's rounded ascent and descent cannot make it exactly,
    // the glyphs are one dot smaller and the cell keeps the asked height.
    int TextHeight() const;
    int TextWidth(const QString& text) const;

private:
    // The font is found when it is first measured or drawn with, not at each change of face or
    // height: a surface that never draws (a printer's page until a print) loads no font.
    void Resolve() const;

    QString face_;
    int cellHeight_;
    mutable bool resolved_ = false;
    mutable QFont font_;
    mutable int ascent_ = 0;
    mutable int descent_ = 0;
};
