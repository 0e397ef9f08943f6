#include "app/SizeReport.h"

#include <QStringList>

QString SizeReportText(const QSize& rightColumn, const QSize& reducedPreview, int pictWidth, int pictHeight) {
    // No paper image loaded yet has no proportions: its height at the column's width reads 0.
    const long long fittedHeight =
        pictWidth == 0 ? 0 : static_cast<long long>(rightColumn.width()) * pictHeight / pictWidth;
    return QStringList{
        QStringLiteral("Panel6.Width  = %1").arg(rightColumn.width()),
        QStringLiteral("Panel6.Height = %1").arg(rightColumn.height()),
        QStringLiteral("Image2.Width  = %1").arg(reducedPreview.width()),
        QStringLiteral("Image2.Height = %1").arg(reducedPreview.height()),
        QStringLiteral("pictWidth     = %1").arg(pictWidth),
        QStringLiteral("pictHeight    = %1").arg(pictHeight),
        QStringLiteral("画像.Heigh = %1").arg(fittedHeight),
    }.join(QStringLiteral("\r\n"));
}
