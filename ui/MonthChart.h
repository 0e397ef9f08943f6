#pragma once

#include "ledger/LedgerStore.h"

#include <QWidget>

// Bars per month: the amount without tax at each rate stacked, with the month under each bar and
// the largest total on the scale. Drawn with QPainter.
class MonthChart : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void SetMonths(const QVector<MonthTotals>& months);
    QSize sizeHint() const override { return {640, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<MonthTotals> months_;
};
