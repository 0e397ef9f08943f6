#include "ui/ScrollingColumn.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// A scroll area that asks for its whole content's size where there is room (QScrollArea asks for
// at most 36 lines of text), so the column keeps its designed width on a large screen.
class WholeContentScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return content->sizeHint().expandedTo(content->minimumSize()) + QSize(frame, frame);
    }
};

QScrollArea* ScrollArea(const QString& name) {
    auto* area = new WholeContentScrollArea;
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    return area;
}

}  // namespace

void LetColumnScroll(QWidget* column, QWidget* pageArea, QTabWidget* pages) {
    // Each page scrolls on its own above the tab bar.
    const int current = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        const QString title = pages->tabText(i);
        pages->removeTab(i);
        QScrollArea* area = ScrollArea(page->objectName() + QStringLiteral("Scroll"));
        area->setWidget(page);
        pages->insertTab(i, area, title);
    }
    pages->setCurrentIndex(current);
    // The page area grows first, up to its designed height, before the room below it does.
    pageArea->setMinimumHeight(kLowestPageAreaHeight);
    if (auto* columnLayout = qobject_cast<QBoxLayout*>(column->layout())) columnLayout->setStretchFactor(pageArea, 1);

    // The whole column scrolls sideways in a window narrower than the column.
    QLayout* row = column->parentWidget()->layout();
    QScrollArea* area = ScrollArea(column->objectName() + QStringLiteral("Scroll"));
    row->replaceWidget(column, area);
    area->setWidget(column);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Never lower than the column's own lowest height, with room for the sideways scroll bar.
    area->setMinimumHeight(column->minimumSizeHint().height() + area->horizontalScrollBar()->sizeHint().height());
}
