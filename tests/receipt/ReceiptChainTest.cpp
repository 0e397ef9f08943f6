#include "receipt/ReceiptChain.h"

#include "base/AppError.h"
#include "receipt/ReceiptDate.h"
#include "receipt/ReceiptHandlers.h"
#include "receipt/TaxHandlers.h"
#include "render/RecordingSurface.h"
#include "render/Units.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string Joined(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

// The chain runs here as a print run on a 180-dpi page without offsets, so the page's dots are
// the preview's; the preview surface only measures.
class ReceiptChain : public ::testing::Test {
protected:
    ReceiptChain() {
        s.render.preview = &preview;
        s.render.printerPage = &page;
        s.render.PrintingFlag = kPrinterPage;
        s.render.printer.logPixelsX = s.render.printer.logPixelsY = 180;
        RegisterReceiptHandlers(s);
        s.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); };
        StartReceiptDate(s);
        ReducedRateToggled(s);
        s.receipt = {};  // nothing but the placement under test
        c.SetText("Edit14", "6");
        c.SetText("Edit15", "4.5");
        c.SetText("Edit1", "");
        for (const char* field : {"Edit2", "Edit3", "Edit4", "Edit7", "Edit8", "Edit43", "Edit1", "Edit17", "Edit44"})
            c.SetEnabled(field, false);
    }

    // "x,y h=cell text" of a text whose cell's top-left corner is at (x, y) mm.
    static QString At(double x, double y, double h, const QString& text) {
        return QStringLiteral("%1,%2 h=%3 %4").arg(MmToPreviewDots(x)).arg(MmToPreviewDots(y)).arg(MmToPreviewDots(h)).arg(text);
    }
    // ... whose cell's right edge is at x and bottom at y.
    static QString RightAt(double x, double y, double h, const QString& text) {
        const int width = Width(text, h);
        return QStringLiteral("%1,%2 h=%3 %4")
            .arg(MmToPreviewDots(x) - width)
            .arg(MmToPreviewDots(y) - MmToPreviewDots(h))
            .arg(MmToPreviewDots(h))
            .arg(text);
    }
    static int Width(const QString& text, double h) {
        RecordingSurface measure;
        measure.SetFontCellHeight(MmToPreviewDots(h));
        return measure.TextWidth(text);
    }

    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    RecordingSurface preview;
    RecordingSurface page;
};

TEST_F(ReceiptChain, AddresseeTurnsRightAlignedWhenItPassesItsRightEdge) {
    ReceiptElement& e = s.receipt;
    e.ATENA_X1 = 30, e.ATENA_X2 = 120, e.ATENA_Y = 40;
    c.SetText("Edit14", "10");
    c.SetVisible("Edit16", false);
    // Texts whose right edge, measured as the placement does, falls at 125 mm and at 120 mm.
    QString wide, fitting;
    for (QString text = QStringLiteral("株"); wide.isEmpty(); text += QStringLiteral("株")) {
        const int edge = PreviewDotsToMm(MmToPreviewDots(30) + Width(text, 10));
        if (edge <= 120) fitting = text;
        if (edge > 120) wide = text;
    }
    c.SetText("Edit2", fitting);
    PlaceAddressee(s);
    EXPECT_FALSE(c.Checked("CheckBox2"));
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({At(30, 30, 10, fitting)})));

    page.Clear();
    c.SetText("Edit2", wide);
    PlaceAddressee(s);
    EXPECT_TRUE(c.Checked("CheckBox2"));
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({RightAt(120, 40, 10, wide)})));

    page.Clear();  // a shorter addressee stays right-aligned
    c.SetText("Edit2", fitting);
    PlaceAddressee(s);
    EXPECT_TRUE(c.Checked("CheckBox2"));
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({RightAt(120, 40, 10, fitting)})));
}

TEST_F(ReceiptChain, TitleSitsAboveTheAddresseeOneMillimetreSmaller) {
    ReceiptElement& e = s.receipt;
    e.ATENA_X1 = 12, e.ATENA_X2 = 81, e.ATENA_Y = 34.5;
    c.SetText("Edit2", QStringLiteral("山田商店"));
    c.SetText("Edit16", QStringLiteral("株式会社"));
    PlaceAddressee(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({At(12, 28.5, 6, "山田商店"), At(12, 23.5, 5, "株式会社")})));

    page.Clear();
    c.SetChecked("CheckBox2", true);
    PlaceAddressee(s);
    const double titleX = 81 - PreviewDotsToMm(Width("山田商店", 6));
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({RightAt(81, 34.5, 6, "山田商店"), At(titleX, 23.5, 5, "株式会社")})));

    // The label hides the title, and it is not drawn; a second click shows it again, ready
    // for typing.
    page.Clear();
    c.SetFocus(QStringLiteral("Edit2"));
    c.Click("Label1");
    EXPECT_FALSE(c.Visible("Edit16"));
    EXPECT_EQ(c.Focused(), QStringLiteral("Edit2"));
    PlaceAddressee(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({RightAt(81, 34.5, 6, "山田商店")})));
    c.Click("Label1");
    EXPECT_TRUE(c.Visible("Edit16"));
    EXPECT_EQ(c.Focused(), QStringLiteral("Edit16"));
}

TEST_F(ReceiptChain, TitleFollowsThePreviewMeasureOnAFinerPrinter) {
    ReceiptElement& e = s.receipt;
    e.ATENA_X1 = 12, e.ATENA_X2 = 81, e.ATENA_Y = 34.5;
    s.render.printer.logPixelsX = s.render.printer.logPixelsY = 360;
    c.SetChecked("CheckBox2", true);
    c.SetText("Edit2", QStringLiteral("山田商店"));
    c.SetText("Edit16", QStringLiteral("株式会社"));
    PlaceAddressee(s);
    const auto texts = page.Texts();
    ASSERT_EQ(texts.size(), 2u);
    const double titleX = 81 - PreviewDotsToMm(Width("山田商店", 6));
    EXPECT_EQ(texts[1].x, MmToPrinterDots(s.render.printer, titleX));
    EXPECT_EQ(texts[1].y, MmToPrinterDots(s.render.printer, 23.5));
}

TEST_F(ReceiptChain, PlacementsAnchorTheirTexts) {
    ReceiptElement& e = s.receipt;
    e.TADASI_X = 21, e.TADASI_Y = 59;
    e.DATE_H = 4, e.DATE_YEAR_X = 116, e.DATE_YEAR_Y = 21, e.DATE_MONTH_X = 124.5, e.DATE_MONTH_Y = 21;
    e.DATE_DATE_X = 133, e.DATE_DATE_Y = 21;
    e.FORMNO_H = 4, e.FORMNO_X = 111, e.FORMNO_Y = 14;
    e.NAME_H = 4.5, e.NAME_X = 82, e.NAME_Y = 81;
    e.POSTCODE_H = 3, e.POSTCODE_X = 82, e.POSTCODE_Y = 73;
    e.ADDRESS_H = 3, e.ADDRESS_X = 82, e.ADDRESS_Y = 77;
    e.TEL_H = 3, e.TEL_X = 88, e.TEL_Y = 86.5;
    e.FAX_H = 3, e.FAX_X = 116, e.FAX_Y = 86.5;
    e.INVOICENO = 2, e.INVOICENO_H = 3, e.INVOICENO_X = 82, e.INVOICENO_Y = 90.6;
    c.SetText("Edit3", QStringLiteral("お品代として"));
    c.SetText("Edit18", QStringLiteral("（追加）"));
    c.SetText("Edit9", QStringLiteral("トバロ商会"));
    c.SetText("Edit8", QStringLiteral("東京都"));
    c.SetText("Edit10", "03-1234-5678");
    c.SetText("Edit11", "03-1234-5679");
    c.SetText("Edit43", "T1111");

    struct Case {
        void (*place)(Session&);
        QStringList drawn;
    };
    const Case cases[] = {
        {PlaceProviso, {At(21, 56.75, 4.5, "お品代として"), At(21, 61.25, 4.5, "（追加）")}},
        {PlaceDate, {RightAt(116, 23, 4, "2024"), RightAt(124.5, 23, 4, "5"), RightAt(133, 23, 4, "17")}},
        {PlaceSlipNumber, {At(111, 10, 4, "240517-01")}},
        {PlaceIssuer, {At(82, 81, 4.5, "トバロ商会"), At(82, 73, 3, "〒"), At(82, 77, 3, "東京都"),
                       At(88, 86.5, 3, "03-1234-5678"), At(116, 86.5, 3, "03-1234-5679")}},
        {PlaceInvoiceNumber, {At(82, 92.1, 3, "登録番号：T1111")}},
    };
    for (const Case& k : cases) {
        page.Clear();
        k.place(s);
        EXPECT_EQ(Joined(page.TextLog()), Joined(k.drawn));
    }

    // The extra line is not drawn while hidden; the issuer label toggles it too.
    c.Click("Label2");
    page.Clear();
    PlaceProviso(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({At(21, 56.75, 4.5, "お品代として")})));
    c.Click("Label3");
    EXPECT_TRUE(c.Visible("Edit18"));
    EXPECT_EQ(c.Focused(), QStringLiteral("Edit18"));

    const std::pair<double, QString> invoices[] = {{1, "T1111"}, {3, ""}, {0, ""}};
    for (const auto& [mode, text] : invoices) {
        e.INVOICENO = mode;
        page.Clear();
        PlaceInvoiceNumber(s);
        EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({At(82, 92.1, 3, text)}))) << mode;
    }
}

// The field keeps the yen mark as U+005C, which other copies of the program read; it is drawn
// as "¥", which many faces here would otherwise show as a backslash.
TEST_F(ReceiptChain, AmountIsRewrittenAndDrawn) {
    ReceiptElement& e = s.receipt;
    e.MONEY_H = 8, e.MONEY_X = 28, e.MONEY_Y = 47;
    const std::tuple<QString, double, QString, QString> cases[] = {
        {"", 0, "0-", "0-"},
        {"", 1, "\\0-", "¥0-"},
        {"１２，３４５円", 0, "12,345-", "12,345-"},
        {"12,345-", 0, "12,345-", "12,345-"},
        {"１２，３４５円", 1, "\\12,345-", "¥12,345-"},
        {"12,345-", 1, "\\12,345-", "¥12,345-"},
        {"\\2,147,483,647-", 1, "\\2,147,483,647-", "¥2,147,483,647-"},
    };
    for (const auto& [typed, yen, shown, drawn] : cases) {
        e.MONEY_YEN = yen;
        c.SetText("Edit1", typed);
        page.Clear();
        PlaceAmount(s);
        EXPECT_EQ(c.Text("Edit1"), shown);
        EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({At(28, 43, 8, drawn)})));
    }
}

TEST_F(ReceiptChain, FreeTextsAndLines) {
    ReceiptElement& e = s.receipt;
    e.TEXT = 2.9;
    s.counters.LayoutTextCount = 2;
    e.TEXT_H = {2.5, 3};
    e.TEXT_X = {10, 86};
    e.TEXT_Y = {96.3, 51};
    e.TEXT_STR = {QStringLiteral("※再発行できません"), QStringLiteral("（税込）")};
    e.LINE = 1;
    s.counters.LayoutLineCount = 1;
    e.LINE_PEN = {1};
    e.LINE_STYLE = {2};
    e.LINE_X1 = {78}, e.LINE_Y1 = {73}, e.LINE_X2 = {78}, e.LINE_Y2 = {94};

    c.Click("Timer1");
    EXPECT_EQ(Joined(page.TextLog()), Joined(QStringList({At(10, 95.05, 2.5, "※再発行できません"), At(86, 49.5, 3, "（税込）")})));
    const auto lines = page.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, MmToPreviewDots(78));
    EXPECT_EQ(lines[0].y, MmToPreviewDots(73));
    EXPECT_EQ(lines[0].y2, MmToPreviewDots(94));
    EXPECT_EQ(lines[0].penStyle, DrawingSurface::PenStyle::Dot);
    EXPECT_EQ(t.host.calls, QStringList({"RefreshReducedPreview", "RefreshImageWindow"}));

    // In the chain the counts decide: TEXT 0 draws no free text even with entries given;
    // LINE 0.5 draws no line but refreshes, and the chain refreshes again.
    e.TEXT = 0;
    e.LINE = 0.5;
    s.counters.LayoutLineCount = 0;
    page.Clear();
    t.host.calls.clear();
    PreviewReceipt(s);
    EXPECT_TRUE(page.calls.empty());
    EXPECT_EQ(t.host.calls, QStringList({"RefreshReducedPreview", "RefreshImageWindow", "RefreshReducedPreview",
                                         "RefreshImageWindow"}));
    EXPECT_EQ(c.Text("StatusBar1"), QStringLiteral("領収書の印字イメージを表示しました"));
}

TEST_F(ReceiptChain, ChainDrawsEnabledItemsInOrder) {
    ReceiptElement& e = s.receipt;
    e.ATENA_X1 = 12, e.ATENA_X2 = 81, e.ATENA_Y = 34.5;
    e.TADASI_X = 21, e.TADASI_Y = 59;
    e.DATE_H = 4, e.DATE_YEAR_X = 116, e.DATE_YEAR_Y = 21, e.DATE_MONTH_X = 124.5, e.DATE_MONTH_Y = 21;
    e.DATE_DATE_X = 133, e.DATE_DATE_Y = 21;
    e.FORMNO_H = 4, e.FORMNO_X = 111, e.FORMNO_Y = 14;
    e.INVOICENO = 1, e.INVOICENO_H = 3, e.INVOICENO_X = 82, e.INVOICENO_Y = 90;
    e.GTAX = 1, e.GTAX_H = 3.5, e.GTAXVAL = 1, e.GTAXVAL_X = 52, e.GTAXVAL_Y = 82;
    e.MONEY_YEN = 1, e.MONEY_H = 8, e.MONEY_X = 28, e.MONEY_Y = 47;
    c.SetText("Edit2", QStringLiteral("山田"));
    c.SetText("Edit16", QStringLiteral("御中"));
    c.SetText("Edit3", QStringLiteral("品代"));
    c.SetText("Edit18", QString());
    c.SetText("Edit43", "T1");
    c.SetText("Edit17", "10");
    c.SetText("Edit1", "1100");
    const QStringList everything = {
        At(12, 28.5, 6, "山田"), At(12, 23.5, 5, "御中"),
        At(21, 56.75, 4.5, "品代"), At(21, 61.25, 4.5, ""),
        RightAt(116, 23, 4, "2024"), RightAt(124.5, 23, 4, "5"), RightAt(133, 23, 4, "17"),
        At(111, 10, 4, "240517-01"),
        At(0, 0, 0, ""), At(0, 0, 0, "〒"), At(0, 0, 0, ""), At(0, 0, 0, ""), At(0, 0, 0, ""),
        At(82, 91.5, 3, "T1"),
        At(52, 80.25, 3.5, "100円"),
        At(28, 43, 8, "¥1,100-"),
    };
    for (const char* field : {"Edit2", "Edit3", "Edit4", "Edit7", "Edit8", "Edit43", "Edit17", "Edit1"})
        c.SetEnabled(field, true);
    PreviewReceipt(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(everything));

    // Each item follows its own field's enabled state; the issuer block the address field's.
    const std::pair<const char*, QStringList> disabled[] = {
        {"Edit2", everything.mid(2)},
        {"Edit3", everything.mid(0, 2) + everything.mid(4)},
        {"Edit4", everything.mid(0, 4) + everything.mid(7)},
        {"Edit7", everything.mid(0, 7) + everything.mid(8)},
        {"Edit8", everything.mid(0, 8) + everything.mid(13)},
        {"Edit43", everything.mid(0, 13) + everything.mid(14)},
        {"Edit17", everything.mid(0, 14) + everything.mid(15)},
        {"Edit1", everything.mid(0, 15)},
    };
    for (const auto& [field, drawn] : disabled) {
        c.SetEnabled(field, false);
        c.SetText("Edit1", "1100");
        page.Clear();
        PreviewReceipt(s);
        EXPECT_EQ(Joined(page.TextLog()), Joined(drawn)) << field;
        c.SetEnabled(field, true);
    }
    c.SetEnabled("Edit9", false);  // the other issuer fields are not consulted
    page.Clear();
    PreviewReceipt(s);
    EXPECT_EQ(Joined(page.TextLog()), Joined(everything));
}

TEST_F(ReceiptChain, AmountBeyondTheRangeEndsTheChain) {
    s.receipt.TEXT = 1;
    s.counters.LayoutTextCount = 1;
    s.receipt.TEXT_H = {3}, s.receipt.TEXT_X = {1}, s.receipt.TEXT_Y = {1}, s.receipt.TEXT_STR = {"free"};
    c.SetEnabled("Edit1", true);
    c.SetText("Edit1", "2,147,483,648");
    c.SetText("StatusBar1", "before");
    EXPECT_THROW(PreviewReceipt(s), AppError);
    EXPECT_EQ(c.Text("Edit1"), "2,147,483,648");
    EXPECT_TRUE(page.Texts().empty());
    EXPECT_TRUE(t.host.calls.isEmpty());
    EXPECT_EQ(c.Text("StatusBar1"), "before");

    t.UserClick("Button8");
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, QStringLiteral("'2147483648' は正しい整数値ではありません."));
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
}

// Words in "金額" stop the preview before anything is drawn, with one message naming the field
// and the text; the field keeps what was typed. Only the digits' own company passes.
TEST_F(ReceiptChain, AmountThatHoldsWordsStopsThePreview) {
    ReceiptElement& e = s.receipt;
    e.MONEY_H = 8, e.MONEY_X = 28, e.MONEY_Y = 47;
    c.SetEnabled("Edit2", true);
    c.SetText("Edit2", QStringLiteral("山田商店"));
    const struct {
        QString typed;
        bool enabled;
        QString drawn;  // empty: refused
    } cases[] = {
        {QStringLiteral("5万5千"), true, QString()},
        {QStringLiteral("abc"), true, QString()},
        {QStringLiteral("12.5"), true, QString()},
        {QStringLiteral("-500"), true, QString()},
        {QStringLiteral("￥１２，３４５－"), true, QStringLiteral("12,345-")},
        {QStringLiteral(" 1 100 円 "), true, QStringLiteral("1,100-")},
        {QStringLiteral("abc"), false, QString()},  // not printed, not read
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed.toStdString());
        c.SetEnabled("Edit1", item.enabled);
        c.SetText("Edit1", item.typed);
        c.SetText("StatusBar1", "before");
        page.Clear();
        t.dialogs.messages.clear();
        t.host.calls.clear();
        t.UserClick("Button8");
        if (!item.enabled || !item.drawn.isEmpty()) {
            EXPECT_TRUE(t.dialogs.messages.empty());
            EXPECT_EQ(c.Text("Edit1"), item.enabled ? item.drawn : item.typed);
            EXPECT_EQ(page.TextLog().filter(QStringLiteral("山田商店")).size(), 1);
            EXPECT_EQ(page.TextLog().filter(QStringLiteral(" 12,345-")).size() +
                          page.TextLog().filter(QStringLiteral(" 1,100-")).size(),
                      item.enabled ? 1 : 0);
            continue;
        }
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("入力エラー"));
        EXPECT_EQ(t.dialogs.messages[0].text, QStringLiteral("「金額」に数字以外の文字があります：") + item.typed);
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(c.Text("Edit1"), item.typed);
        EXPECT_TRUE(page.Texts().empty());
        EXPECT_TRUE(t.host.calls.isEmpty());
        EXPECT_EQ(c.Text("StatusBar1"), "before");
    }
}

TEST_F(ReceiptChain, ClearAllInputs) {
    for (const char* field : {"Edit16", "Edit2", "Edit3", "Edit18", "Edit12", "Edit13", "Edit9", "Edit43"})
        c.SetText(field, "x");
    c.SetText("Edit17", "10");
    c.SetText("Edit1", "1,000");
    c.SetChecked("CheckBox1", true);
    c.SetChecked("CheckBox2", true);
    c.SetChecked("CheckBox11", true);
    c.SetPosition("UpDown2", 5);
    BuildSlipNumber(s);
    c.Click("Button5");
    for (const char* field : {"Edit16", "Edit2", "Edit3", "Edit18", "Edit7", "Edit45", "Edit46", "Edit1"})
        EXPECT_EQ(c.Text(field), QString()) << field;
    EXPECT_EQ(c.Text("Edit12"), "0");  // emptied, then the preview's split computed them again
    EXPECT_EQ(c.Text("Edit13"), "0");
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox11"}) EXPECT_FALSE(c.Checked(box)) << box;
    EXPECT_EQ(c.Text("Edit9"), "x");
    EXPECT_EQ(c.Text("Edit43"), "x");
    EXPECT_EQ(c.Text("Edit17"), "10");
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2024, 5, 17));
    EXPECT_EQ(c.Text("Edit4"), "2024");
    EXPECT_EQ(t.host.calls, QStringList({"RefreshReducedPreview", "RefreshImageWindow"}));
    EXPECT_EQ(c.Text("StatusBar1"), QStringLiteral("領収書の全入力欄をクリアしました"));
    EXPECT_TRUE(t.dialogs.messages.empty());
}

}  // namespace
