/*
 * Holds one image and draws it scaled to fit the widget with its proportions kept, anchored at the
 * top-left; a left-button double click emits doubleClicked.
 */
#include "ui/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::SetImage(const QImage& image) {
    image_ = image;
    update();
}

QRect ImageView::ImageRect() const {
    if (image_.isNull()) return {};
    // For example, a 400x200 image in a 300x300 widget is drawn at 300x150 from (0,0).
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), fitted);
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ImageRect(), image_);
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}
