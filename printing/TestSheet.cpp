/*
 * Draws the calibration sheet for the selected paper through the same drawing primitives as a real
 * print, so its lines land where the paper's items would. LayoutMarks gathers item positions from
 * the receipt or delivery key tables. DrawTestSheet then draws rulers, a cross at each mark and
 * the info lines. PrintTestSheet parses the typed correction and hands DrawTestSheet to
 * RunPrintJob as the drawing step, so the same correction is used for the job and printed in the
 * text.
 */
#include "printing/TestSheet.h"

#include "base/AppError.h"
#include "base/NumberText.h"
#include "layout/DeliveryKeys.h"
#include "layout/ReceiptKeys.h"
#include "printing/PrintCorrection.h"
#include "printing/PrinterJobs.h"
#include "render/Primitives.h"
#include "render/Units.h"
#include "session/PaperImage.h"
#include "session/Session.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString kTestSheetJobTitle = QStringLiteral("トバロテスト印字_PRINTER-SPOOL");
const QString kTestSheetPrinting = QStringLiteral("テスト印字 印刷中");
const QString kTestSheetPrinted = QStringLiteral("テスト印字を印刷しました");

// The rulers lie this far inside the sheet's edges, where printers can print; their numbers
// still count from the edges.
constexpr double kRulerInsetMm = 10;
// Tick lengths: every 10 mm, every 5 mm, and the rest.
constexpr double kTickMm = 1.5, kFiveTickMm = 2.5, kTenTickMm = 4;
constexpr double kRulerNumberMm = 2.5;
constexpr double kCrossArmMm = 2;
constexpr double kMarkNameMm = 1.8;
constexpr double kInfoTextMm = 3;

// Every "[NAME-Xn]" key of a layout with its "[NAME-Yn]" or, for a row, "[NAME-Y]".
template <typename Element>
void AddMarks(const Element& element, const NumberKeyTable<Element>& table, QVector<LayoutMark>& marks) {
    // Group 1 is the item name and group 2 its optional number: "[NAME-X2]" gives "NAME" and "2",
    // and "[NAME-X]" gives "NAME" and "". "COV" pairs are left out.
    static const QRegularExpression xKey(QStringLiteral("^\\[(.+)-X([0-9]*)\\]$"));
    for (const NumberKey<Element>& key : table.keys()) {
        const QRegularExpressionMatch m = xKey.match(key.key);
        if (!m.hasMatch() || m.captured(1) == QLatin1String("COV")) continue;
        // The numbered Y is tried first, then the row's shared Y. "[NAME-X2]" with no "[NAME-Y2]"
        // falls back to "[NAME-Y]", and an X with neither is skipped.
        NumberField<Element> y = table.Find(QStringLiteral("[%1-Y%2]").arg(m.captured(1), m.captured(2)));
        if (!y) y = table.Find(QStringLiteral("[%1-Y]").arg(m.captured(1)));
        if (!y) continue;
        const double xMm = element.*key.field, yMm = element.*y;
        if (xMm == 0 && yMm == 0) continue;
        // A row's name is written once, at its first box.
        const bool named = m.captured(2).isEmpty() || m.captured(2) == QLatin1String("1");
        marks.push_back({named ? m.captured(1) : QString(), xMm, yMm});
    }
}

// Only positive values get a "+"; zero gets no sign.
QString Signed(double value) { return (value > 0 ? QStringLiteral("+") : QString()) + FormatNumber(value); }

void DrawRulers(RenderContext& r, double widthMm, double heightMm, int pen) {
    // The top ruler spans the full width at the inset, and the left ruler spans the full height.
    DrawLine(r, pen, 0, 0, kRulerInsetMm, widthMm, kRulerInsetMm);
    DrawLine(r, pen, 0, kRulerInsetMm, 0, kRulerInsetMm, heightMm);
    // For example, 20 gets a 4 mm tick, 15 gets 2.5 mm, and 13 gets 1.5 mm.
    const auto tick = [](int mm) { return mm % 10 == 0 ? kTenTickMm : mm % 5 == 0 ? kFiveTickMm : kTickMm; };
    // The int counter is compared with the double width, so a 148.5 mm paper ends at the 148 mm
    // tick.
    for (int mm = 0; mm <= widthMm; ++mm) {
        DrawLine(r, pen, 0, mm, kRulerInsetMm, mm, kRulerInsetMm + tick(mm));
        // No number where the two rulers cross.
        if (mm % 10 == 0 && mm > kRulerInsetMm)
            DrawTextAt(r, QString::number(mm), mm + 0.4, kRulerInsetMm + kFiveTickMm + 0.3, kRulerNumberMm);
    }
    for (int mm = 0; mm <= heightMm; ++mm) {
        DrawLine(r, pen, 0, kRulerInsetMm, mm, kRulerInsetMm + tick(mm), mm);
        if (mm % 10 == 0 && mm > kRulerInsetMm)
            DrawTextAt(r, QString::number(mm), kRulerInsetMm + kFiveTickMm + 0.3, mm + 0.3, kRulerNumberMm);
    }
}

// Each arm reaches kCrossArmMm to either side, which makes a 4 mm cross. The name sits just right
// of and below the centre.
void DrawCross(RenderContext& r, const LayoutMark& mark, int pen) {
    DrawLine(r, pen, 0, mark.x - kCrossArmMm, mark.y, mark.x + kCrossArmMm, mark.y);
    DrawLine(r, pen, 0, mark.x, mark.y - kCrossArmMm, mark.x, mark.y + kCrossArmMm);
    if (!mark.name.isEmpty()) DrawTextAt(r, mark.name, mark.x + 0.6, mark.y + 0.4, kMarkNameMm);
}

}  // namespace

QVector<LayoutMark> LayoutMarks(const Session& session) {
    QVector<LayoutMark> marks;
    const int paper = session.SelectedPaper();
    // An index outside the paper list gives no marks.
    if (paper < 0 || paper >= session.papers.size()) return marks;
    if (session.papers[paper].kind == PaperKind::Receipt) {
        const ReceiptElement& e = session.receipt;
        AddMarks(e, ReceiptNumberKeys(), marks);
        // The count is clamped to the shortest of the counter and the two vectors, so mismatched
        // lengths never index past the end.
        const qsizetype texts = std::min({qsizetype(session.counters.LayoutTextCount), e.TEXT_X.size(), e.TEXT_Y.size()});
        for (qsizetype i = 0; i < texts; ++i)
            marks.push_back({QStringLiteral("TEXT_%1").arg(i + 1), e.TEXT_X[i], e.TEXT_Y[i]});
    }
    // Only receipt and delivery papers give marks; any other kind gives an empty list.
    if (session.papers[paper].kind == PaperKind::Delivery) AddMarks(session.delivery, DeliveryNumberKeys(), marks);
    return marks;
}

void DrawTestSheet(Session& session, const PrintCorrection& correction) {
    // Without a paper image there is no size to measure, so nothing is drawn.
    if (session.pictWidth <= 0 || session.pictHeight <= 0) throw AppError(QStringLiteral("用紙の画像がありません"));
    const CorrectionTarget target = CurrentCorrectionTarget(session);
    RenderContext& r = session.render;
    // Lines as wide on paper at any resolution: one dot at 180 dpi.
    const int pen = r.PrintingFlag == kPrinterPage ? std::max(1, r.printer.logPixelsX / kPreviewDpi) : 1;
    const QSizeF paper = PaperSizeMm(session);
    const double widthMm = paper.width();
    const double heightMm = paper.height();

    DrawRulers(r, widthMm, heightMm, pen);
    for (const LayoutMark& mark : LayoutMarks(session)) DrawCross(r, mark, pen);

    const QStringList info{
        QStringLiteral("テスト印字　%1").arg(target.paperName),
        QStringLiteral("プリンタ　%1").arg(target.printerName),
        QStringLiteral("調整　左右 %1 mm　上下 %2 mm　倍率 左右 %3 %　上下 %4 %")
            .arg(Signed(correction.offsetX), Signed(correction.offsetY), Signed(correction.scaleX),
                 Signed(correction.scaleY)),
        QStringLiteral("被せ位置　左右 %1 mm　上下 %2 mm").arg(Signed(r.cover.x), Signed(r.cover.y)),
    };
    const double left = kRulerInsetMm + 8, top = kRulerInsetMm + 8;
    for (int i = 0; i < info.size(); ++i) DrawTextAt(r, info[i], left, top + i * (kInfoTextMm + 1), kInfoTextMm);
}

void PrintTestSheet(Session& session, const CorrectionTexts& texts) {
    // The correction is parsed before RunPrintJob, so text that does not parse never reaches the
    // job.
    const PrintCorrection correction = ParseCorrection(texts);
    RunPrintJob(session, {kTestSheetJobTitle, kTestSheetPrinting, kTestSheetPrinted, true, correction},
                [&] { DrawTestSheet(session, correction); });
}
