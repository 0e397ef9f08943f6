#include "ui/TForm2.h"

#include "ui/ImageView.h"

#include <QEvent>
#include <QVBoxLayout>

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window), image_(new ImageView(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    image_->setObjectName(QStringLiteral("Form2Image"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image_);
    resize(784, 361);
    image_->installEventFilter(this);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The image view's own size is what the refresh reads; it is final once the view has it.
    if (watched == image_ && event->type() == QEvent::Resize && onResized_) onResized_();
    return QWidget::eventFilter(watched, event);
}
