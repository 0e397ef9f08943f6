/*
 * Builds a made-up scan for the benchmarks: a light paper tint, red rules, boxes and a repeated
 * text line are painted, then every colour byte is darkened by a small pseudo-random amount.
 */
#include "TestScans.h"

#include <QPainter>
#include <QRandomGenerator>

QImage MakeScan(int width, int height) {
    QImage scan(width, height, QImage::Format_BGR888);
    scan.fill(QColor(250, 248, 240));
    {
        QPainter painter(&scan);
        painter.setPen(QPen(QColor(200, 60, 60), 2));
        for (int y = 60; y < height - 60; y += 90) painter.drawLine(60, y, width - 60, y);
        for (int x = 60; x < width - 60; x += 240) painter.drawRect(x, 100, 180, 120);
        painter.setFont(QFont(QStringLiteral("IPAMincho"), 24));
        painter.setPen(QColor(180, 40, 40));
        for (int y = 150; y < height; y += 360) painter.drawText(80, y, QStringLiteral("領収書 No. 様 但し 上記正に領収いたしました"));
    }
    // The fixed seed gives the same noise for a given size on every run.
    QRandomGenerator random(180);
    for (int y = 0; y < height; ++y) {
        uchar* row = scan.scanLine(y);
        // A BGR888 row has 3 bytes per pixel; each byte loses 0 to 7, clamped at 0.
        for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<uchar>(std::max(0, row[i] - static_cast<int>(random.bounded(8))));
    }
    return scan;
}
