#pragma once

#include "base/Controls.h"

#include <QTimer>
#include <QWidget>

class QToolButton;

// The two arrows of an up-down control. It shows nothing else: position, range and wrapping live
// in Controls, which the arrows drive through the binding. An arrow held down repeats.
class UpDownWidget : public QWidget {
    Q_OBJECT
public:
    explicit UpDownWidget(QWidget* parent = nullptr);

    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

    static constexpr int kRepeatDelay = 400;     // milliseconds before a held arrow repeats
    static constexpr int kRepeatInterval = 100;  // then between repeats

signals:
    // An arrow was pressed, or is held down (the position steps on the press, as on a spinner).
    void arrowClicked(Controls::Direction direction);
    // The mouse button was let go over an arrow.
    void released();

private:
    void Press(Controls::Direction direction);
    void Release();

    QToolButton* up_;
    QToolButton* down_;
    QTimer repeat_;
    Controls::Direction held_ = Controls::Direction::Up;
};
