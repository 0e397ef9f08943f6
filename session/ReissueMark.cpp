#include "session/ReissueMark.h"

#include "render/Primitives.h"
#include "session/Session.h"

namespace {

constexpr double kMarkHeight = 5;  // mm: as tall as the largest field texts, and readable at a glance

}  // namespace

void PlaceReissueMark(Session& s, double layoutX, double layoutY, bool receipt) {
    const QString mark = s.testPrintMark ? QStringLiteral("テスト印字") : s.reissueMark ? QStringLiteral("再発行") : QString();
    if (mark.isEmpty()) return;
    const bool fromLayout = layoutX > 0 || layoutY > 0;
    const double x = fromLayout ? layoutX : (receipt ? 6 : 70);
    const double y = fromLayout ? layoutY : (receipt ? 5 : 4);
    DrawTextAt(s.render, mark, x, y, kMarkHeight);
}
