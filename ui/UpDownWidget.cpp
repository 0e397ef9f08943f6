/*
 * Builds the two arrow buttons and turns their presses into arrowClicked signals, emitted at once
 * and then again and again while the button is held, through one shared timer. Letting go stops
 * the repeats and emits released.
 */
#include "ui/UpDownWidget.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType type, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(type);
    button->setFocusPolicy(Qt::NoFocus);
    // Both arrows expand, and the layout has no margins or spacing, so between them they fill the
    // whole widget.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

}  // namespace

UpDownWidget::UpDownWidget(QWidget* parent)
    : QWidget(parent),
      up_(MakeArrow(this, Qt::UpArrow, "up")),
      down_(MakeArrow(this, Qt::DownArrow, "down")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::pressed, this, [this] { Press(Controls::Direction::Up); });
    connect(down_, &QToolButton::pressed, this, [this] { Press(Controls::Direction::Down); });
    connect(up_, &QToolButton::released, this, &UpDownWidget::Release);
    connect(down_, &QToolButton::released, this, &UpDownWidget::Release);
    // The first timeout comes after kRepeatDelay and switches the timer to kRepeatInterval. An
    // arrow held for one second therefore emits at 0, 400, 500 and so on up to 1000 ms, eight
    // times in all.
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(kRepeatInterval);
        emit arrowClicked(held_);
    });
}

void UpDownWidget::Press(Controls::Direction direction) {
    // Kept for the timer, whose timeout carries no direction of its own.
    held_ = direction;
    repeat_.start(kRepeatDelay);
    emit arrowClicked(direction);
}

void UpDownWidget::Release() {
    repeat_.stop();
    emit released();
}
