#pragma once

#include <QSize>
#include <QString>

// The developer's size report ("ｺﾝﾎﾟｰﾈﾝﾄ・ｻｲｽﾞ"): the right column, the reduced preview, the
// paper image, and the height the paper image takes at the right column's width.
QString SizeReportText(const QSize& rightColumn, const QSize& reducedPreview, int pictWidth, int pictHeight);
