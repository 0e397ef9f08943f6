#pragma once

#include <QStyledItemDelegate>

// Draws each entry of the font list in its own face at the list's 14 points, every entry the
// same height; the selected entry white on the highlight colour.
class FontItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class QComboBox;
// Gives the font list its entry drawing, font size and number of visible entries.
void MakeFontList(QComboBox* combo);
