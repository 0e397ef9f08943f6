#include "ui/MonthChart.h"

#include <QLocale>
#include <QPainter>

void MonthChart::SetMonths(const QVector<MonthTotals>& months) {
    months_ = months;
    update();
}

void MonthChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = p.fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("00,000,000")) + 12;
    const int bottom = height() - fm.height() - 8;
    const int top = fm.height() + 8;
    const QRect plot(left, top, width() - left - 8, bottom - top);
    p.setPen(palette().text().color());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    if (months_.isEmpty()) {
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("この期間の発行はありません"));
        return;
    }
    qint64 highest = 1;
    for (const MonthTotals& m : months_) highest = std::max(highest, m.standardNet + m.reducedNet);
    const QLocale locale(QLocale::Japanese);
    p.drawText(QRect(0, plot.top() - fm.height() / 2, left - 6, fm.height()), Qt::AlignRight, locale.toString(highest));
    p.drawText(QRect(0, plot.bottom() - fm.height() / 2, left - 6, fm.height()), Qt::AlignRight, QStringLiteral("0"));

    const QColor standard(0x3b, 0x6e, 0xa5), reduced(0xe0, 0x8e, 0x2b);
    const double slot = double(plot.width()) / months_.size();
    const int barWidth = std::max(2, int(slot * 0.6));
    for (int i = 0; i < months_.size(); ++i) {
        const MonthTotals& m = months_[i];
        const int x = plot.left() + int(slot * i + (slot - barWidth) / 2);
        const int standardHeight = int(double(m.standardNet) / highest * plot.height());
        const int reducedHeight = int(double(m.reducedNet) / highest * plot.height());
        p.fillRect(x, plot.bottom() - standardHeight, barWidth, standardHeight, standard);
        p.fillRect(x, plot.bottom() - standardHeight - reducedHeight, barWidth, reducedHeight, reduced);
        p.drawText(QRect(int(plot.left() + slot * i), plot.bottom() + 4, int(slot), fm.height()), Qt::AlignHCenter,
                   m.month.mid(5) + QStringLiteral("月"));
    }
    // The legend.
    int x = plot.left() + 8;
    for (const auto& [color, caption] : {std::pair{standard, QStringLiteral("一般税率 税抜")}, std::pair{reduced, QStringLiteral("軽減税率 税抜")}}) {
        p.fillRect(x, 4, fm.height(), fm.height() - 2, color);
        x += fm.height() + 4;
        p.drawText(x, 4 + fm.ascent(), caption);
        x += fm.horizontalAdvance(caption) + 16;
    }
}
