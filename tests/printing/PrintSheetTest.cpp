#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "editor/LayoutEditor.h"
#include "PrintFakePort.h"
#include "printing/PrinterInfo.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSheets.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

const PrinterSheet kPassbook{QStringLiteral("Passbook"), QSizeF(146.05, 282.22)};
const PrinterSheet kA4{QStringLiteral("A4"), QSizeF(209.9, 297.04)};

// A passbook printer's driver: a few fixed sheets and, with `custom`, custom sizes up to 240 mm wide.
PrinterSheets PassbookDriver(bool fixed, bool custom) {
    PrinterSheets sheets{kPassbook, {kPassbook}, std::nullopt, std::nullopt};
    if (fixed) sheets.fixed << PrinterSheet{QStringLiteral("A5"), QSizeF(148.17, 209.9)}
                            << PrinterSheet{QStringLiteral("B5"), QSizeF(182.03, 257.18)} << kA4;
    if (custom) {
        sheets.customMin = QSizeF(50.8, 50.8);
        sheets.customMax = QSizeF(239.89, 599.72);
    }
    return sheets;
}

}  // namespace

TEST(PrintSheet, TheSmallestSheetThatHoldsTheFormElseWhatFallsOff) {
    const struct {
        const char* what;
        bool fixed, custom;
        QSizeF paper, extent;  // the form, and how far it reaches with the offsets
        PrinterSheet sheet;
        const char* cut;
    } cases[] = {
        {"fits the standard sheet", true, true, {146, 103}, {146, 103}, kPassbook, ""},
        {"a few tenths over are rounding", false, false, {146.2, 282.4}, {146.2, 282.4}, kPassbook, ""},
        {"a custom size of whole mm", true, true, {199.96, 119.94}, {199.96, 119.94}, {QString(), {200, 120}}, ""},
        {"custom sizes have a least", true, true, {182, 40}, {182, 40}, {QString(), {182, 50.8}}, ""},
        {"the smallest fixed sheet", true, false, {200, 120}, {200, 120}, kA4, ""},
        {"the offsets count", true, false, {140, 100}, {147, 100}, {QStringLiteral("A5"), {148.17, 209.9}}, ""},
        {"the right side falls off", false, false, {200, 120}, {200, 120}, kPassbook,
         "用紙（200×120 mm）がプリンタの用紙（146×282 mm）に収まりません。右側 54 mm が印刷されません。"},
        {"wider than any custom size", true, true, {250, 120}, {250, 120}, kPassbook,
         "用紙（250×120 mm）がプリンタの用紙（146×282 mm）に収まりません。右側 104 mm が印刷されません。"},
        {"the bottom falls off", false, false, {140, 300}, {140, 300}, kPassbook,
         "用紙（140×300 mm）がプリンタの用紙（146×282 mm）に収まりません。下側 18 mm が印刷されません。"},
        {"both edges, offsets included", false, false, {200, 280}, {203, 290.5}, kPassbook,
         "用紙（200×280 mm）がプリンタの用紙（146×282 mm）に収まりません。右側 57 mm と下側 8 mm が印刷されません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetFit fit = FitSheet(PassbookDriver(c.fixed, c.custom), c.paper, c.extent);
        EXPECT_EQ(fit.sheet.key, c.sheet.key);
        EXPECT_EQ(fit.sheet.mm, c.sheet.mm);
        EXPECT_EQ(fit.Cut(), *c.cut != 0);
        EXPECT_EQ(SheetCutText(fit), QString::fromUtf8(c.cut));
    }
}

namespace {

// The window's session on the sample forms, printing on a fake passbook printer.
struct SheetSession : TestSession {
    FakePrinterPort port;
    std::unique_ptr<WorkingDirectory> cwd;
    SheetSession(bool otherSheets) {
        cwd = std::make_unique<WorkingDirectory>(dir.path());
        PutSampleForms(dir.path());
        port.printers = {{QStringLiteral("PLQ-20"), FakePrinterPort::Passbook(180)}};
        port.current = QStringLiteral("PLQ-20");
        port.sheets = PassbookDriver(otherSheets, otherSheets);
        session.printer = &port;
        controls.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        RegisterHandlers(session);
        RegisterItemsBeyond(session);
    }
    void Select(const QString& paper) {
        ASSERT_TRUE(RunStartUp(session));
        controls.Activate(QStringLiteral("ComboBox3"), controls.Items(QStringLiteral("ComboBox3")).indexOf(paper));
        dialogs.messages.clear();
    }
};

const QString kDelivery200 = QStringLiteral("配送伝票（200×120・代引6桁）");
// The passbook printer prints up to 139.7 mm from the sheet's left edge (its printable area ends
// 6.35 mm before the sheet's): 60 mm of the form are lost, and the items there are named.
const QString kCutQuestion = QStringLiteral(
    "用紙（200×120 mm）がプリンタの用紙（146×282 mm）に収まりません。右側 60 mm（品名、出荷日、代引金額、数量） が印刷されません。"
    "印刷しますか？");

}  // namespace

// "印刷" puts the form on a sheet that holds it, or asks before printing what falls off; the
// user's no prints nothing and says nothing was printed.
TEST(PrintSheet, PrintAsksBeforeCuttingAndPrintsOnlyWhenTold) {
    const struct {
        const char* what;
        bool otherSheets;
        std::optional<MessageAnswer> answer;  // nothing: no question
        bool printed;
    } cases[] = {
        {"a custom size holds it", true, std::nullopt, true},
        {"cut, and the user says yes", false, MessageAnswer::Yes, true},
        {"cut, and the user says no", false, MessageAnswer::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SheetSession t(c.otherSheets);
        ASSERT_NO_FATAL_FAILURE(t.Select(kDelivery200));
        t.controls.SetText(QStringLiteral("Edit24"), QStringLiteral("佐藤 花子"));
        t.controls.SetText(QStringLiteral("Edit25"), QStringLiteral("りんご 1箱"));
        t.controls.SetText(QStringLiteral("Edit34"), QStringLiteral("123456"));
        if (c.answer) t.dialogs.answers.push_back(*c.answer);
        t.session.SetStatus(QStringLiteral("配送伝票を印刷しました"));  // the job before
        t.port.log.clear();
        ASSERT_TRUE(Guarded(t.dialogs, [&] { PrintDeliverySlip(t.session); }));

        if (c.answer) {
            ASSERT_EQ(t.dialogs.messages.size(), 1u);
            EXPECT_EQ(t.dialogs.messages[0].text, kCutQuestion) << t.dialogs.messages[0].text.toStdString();
            EXPECT_EQ(t.dialogs.messages[0].buttons, MessageButtons::YesNo);
        } else {
            EXPECT_TRUE(t.dialogs.messages.empty());
        }
        ASSERT_TRUE(t.port.usedSheet);
        EXPECT_EQ(t.port.usedSheet->mm, c.otherSheets ? QSizeF(200, 120) : kPassbook.mm);
        EXPECT_EQ(t.port.log.contains(QStringLiteral("end")), c.printed);
        EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")),
                  c.printed ? QStringLiteral("配送伝票を印刷しました") : QStringLiteral("配送伝票は印刷しませんでした"));
    }
}

// "印刷情報" reports on the sheet the selected paper is printed on, and what falls off it.
TEST(PrintSheet, PrinterInfoTellsTheSheetOfTheSelectedPaper) {
    for (bool otherSheets : {true, false}) {
        SheetSession t(otherSheets);
        ASSERT_NO_FATAL_FAILURE(t.Select(kDelivery200));
        ShowPrinterInfo(t.session);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        ASSERT_TRUE(t.port.usedSheet);
        EXPECT_EQ(t.port.usedSheet->mm, otherSheets ? QSizeF(200, 120) : kPassbook.mm);
        EXPECT_EQ(t.dialogs.messages[0].text.endsWith(
                      QStringLiteral("収まりません。右側 60 mm が印刷されません。")), !otherSheets)
            << t.dialogs.messages[0].text.toStdString();
    }
}
