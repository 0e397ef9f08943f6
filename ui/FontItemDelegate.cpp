/*
 * Paints each entry of a font list in the face it names, at kFontEntryPoints, on the highlight or
 * base colour. Each entry is sized to FontEntryHeight at the list widget's vertical DPI.
 * MakeFontList installs the delegate on a combo box, sets the popup view's font to the same point
 * size and limits how many entries are visible.
 */
#include "ui/FontItemDelegate.h"

#include "documents/FontList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

namespace {

// Falls back to 96 when the option carries no widget, so sizeHint still gets a height.
int DpiOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->logicalDpiY() : 96;
}

}  // namespace

void FontItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A focused entry is painted like a selected one.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    const QString family = index.data(Qt::DisplayRole).toString();
    QFont font(family);
    font.setPointSize(kFontEntryPoints);
    painter->setFont(font);
    painter->setPen(selected ? Qt::white : Qt::black);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, family);
    painter->restore();
}

QSize FontItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(FontEntryHeight(DpiOf(option)));
    return size;
}

void MakeFontList(QComboBox* combo) {
    QFont font = combo->font();
    font.setPointSize(kFontEntryPoints);
    combo->view()->setFont(font);
    combo->setItemDelegate(new FontItemDelegate(combo));
    combo->setMaxVisibleItems(kFontListVisibleEntries);
}
