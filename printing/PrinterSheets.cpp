#include "printing/PrinterSheets.h"

#include "base/Dialogs.h"
#include "printing/PrinterSelection.h"
#include "render/PrinterPort.h"
#include "render/Units.h"
#include "session/PaperImage.h"
#include "session/PaperNotLoaded.h"
#include "session/Session.h"

#include <cmath>

namespace {

// Sheet sizes travel in points and dots; what they round away is no part of the form.
constexpr double kRoundingMm = 0.2;

bool Holds(const QSizeF& sheet, const QSizeF& extent) {
    return extent.width() <= sheet.width() + kRoundingMm && extent.height() <= sheet.height() + kRoundingMm;
}

double WholeMmUp(double mm) { return std::ceil(mm - kRoundingMm); }

double Area(const QSizeF& size) { return size.width() * size.height(); }

QString Mm(double mm) { return QString::number(std::max(1, qRound(mm))); }

}  // namespace

SheetFit FitSheet(const PrinterSheets& sheets, const QSizeF& paperMm, const QSizeF& extentMm) {
    SheetFit fit{paperMm, sheets.standard};
    if (Holds(sheets.standard.mm, extentMm)) return fit;

    std::optional<PrinterSheet> best;
    auto consider = [&best, &extentMm](const PrinterSheet& sheet) {
        if (Holds(sheet.mm, extentMm) && (!best || Area(sheet.mm) < Area(best->mm))) best = sheet;
    };
    for (const PrinterSheet& sheet : sheets.fixed) consider(sheet);
    if (sheets.customMin && sheets.customMax && Holds(*sheets.customMax, extentMm)) {
        const QSizeF size(std::max(WholeMmUp(extentMm.width()), sheets.customMin->width()),
                          std::max(WholeMmUp(extentMm.height()), sheets.customMin->height()));
        consider({QString(), size});
    }
    if (best) {
        fit.sheet = *best;
        return fit;
    }
    const auto over = [](double extent, double sheet) { return extent > sheet + kRoundingMm ? extent - sheet : 0.0; };
    fit.cutRightMm = over(extentMm.width(), sheets.standard.mm.width());
    fit.cutBottomMm = over(extentMm.height(), sheets.standard.mm.height());
    return fit;
}

QString SheetCutText(const SheetFit& fit) {
    if (!fit.Cut()) return {};
    QStringList lost;
    if (fit.cutRightMm > 0) lost << QStringLiteral("右側 %1 mm").arg(Mm(fit.cutRightMm));
    if (fit.cutBottomMm > 0) lost << QStringLiteral("下側 %1 mm").arg(Mm(fit.cutBottomMm));
    QString what = lost.join(QStringLiteral(" と"));
    if (!fit.lostItems.isEmpty()) what += QStringLiteral("（%1）").arg(fit.lostItems.join(QStringLiteral("、")));
    return QStringLiteral("用紙（%1×%2 mm）がプリンタの用紙（%3×%4 mm）に収まりません。%5 が印刷されません。")
        .arg(Mm(fit.paperMm.width()), Mm(fit.paperMm.height()), Mm(fit.sheet.mm.width()), Mm(fit.sheet.mm.height()), what);
}

SheetFit UseSheetForPaper(Session& session, PrinterPort& port, const PrintCorrection& correction) {
    const QSizeF paper = PaperSizeMm(session);
    const CoverOffsets& cover = session.render.cover;
    const QSizeF extent(CorrectedMm(paper.width() + cover.x, correction.scaleX, correction.offsetX),
                        CorrectedMm(paper.height() + cover.y, correction.scaleY, correction.offsetY));
    SheetFit fit = FitSheet(port.Sheets(), paper, extent);
    port.UseSheet(fit.sheet);
    if (!fit.Cut()) return fit;
    // The printer prints nothing in its margins: what lies past its printable area is lost too.
    const PrinterDevice d = port.Device();
    if (fit.cutRightMm > 0) fit.cutRightMm = extent.width() - PrinterDotsToMmX(d, d.physicalOffsetX + d.horzRes);
    if (fit.cutBottomMm > 0) fit.cutBottomMm = extent.height() - PrinterDotsToMmY(d, d.physicalOffsetY + d.vertRes);
    fit.keptMm = QSizeF(paper.width() - fit.cutRightMm, paper.height() - fit.cutBottomMm);
    return fit;
}

void NameLostItems(Session& session, SheetFit& fit) {
    if (fit.Cut() && session.itemsBeyond) fit.lostItems = session.itemsBeyond(fit.keptMm);
}

PrinterPort* PrinterForPaper(Session& session, const PrintCorrection& correction) {
    RequirePaperLoaded(session);  // a paper that did not load has no size to hold
    PrinterPort& port = PrinterForRun(session);
    SheetFit fit = UseSheetForPaper(session, port, correction);
    if (!fit.Cut()) return &port;
    NameLostItems(session, fit);
    const MessageAnswer answer = session.dialogs.Show(
        {QStringLiteral("確認"), SheetCutText(fit) + QStringLiteral("印刷しますか？"), MessageIcon::Question, MessageButtons::YesNo});
    return answer == MessageAnswer::Yes ? &port : nullptr;
}
