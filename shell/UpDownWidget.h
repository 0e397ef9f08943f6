#pragma once

#include "shell/Controls.h"

#include <QWidget>

class QToolButton;

// The two arrows of an up-down control. It shows nothing else: position, range and wrapping live
// in Controls, which the arrows drive through the binding.
class UpDownWidget : public QWidget {
    Q_OBJECT
public:
    explicit UpDownWidget(QWidget* parent = nullptr);

    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

signals:
    // An arrow was pressed (the position steps on the press, as the user expects of a spinner).
    void arrowClicked(Controls::Direction direction);
    // The mouse button was let go over an arrow.
    void released();

private:
    QToolButton* up_;
    QToolButton* down_;
};
