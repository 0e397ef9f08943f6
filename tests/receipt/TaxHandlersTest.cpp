#include "receipt/TaxHandlers.h"

#include "base/AppError.h"
#include "receipt/ReceiptHandlers.h"
#include "render/RecordingSurface.h"
#include "render/Units.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TaxFields : public ::testing::Test {
protected:
    TaxFields() {
        s.render.preview = &surface;
        RegisterReceiptHandlers(s);
        ReducedRateToggled(s);  // as the paper selection does: standard only
        c.SetText("Edit17", "10");
        c.SetText("Edit44", "8");
    }

    void BothRates() { c.SetChecked("CheckBox11", true); }
    void ReducedOnly() {
        c.SetChecked("CheckBox11", true);
        c.SetChecked("CheckBox12", true);
    }
    QStringList TaxFieldTexts() const {
        return {c.Text("Edit12"), c.Text("Edit13"), c.Text("Edit45"), c.Text("Edit46"), c.Text("Edit1")};
    }

    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    RecordingSurface surface;
};

TEST_F(TaxFields, SplitsInEveryRoundingMode) {
    struct Case {
        bool reduced;
        const char16_t* amount;
        const char* rate;
        const char* withoutTax[3];
        const char* tax[3];
    };
    const Case cases[] = {
        {false, u"1,234", "10", {"1,122", "1,121", "1,122"}, {"112", "113", "112"}},
        {false, u"1,238", "10", {"1,126", "1,125", "1,125"}, {"112", "113", "113"}},
        {false, u"1,100", "10", {"1,000", "1,000", "1,000"}, {"100", "100", "100"}},
        {false, u"１，１００円", "10", {"1,000", "1,000", "1,000"}, {"100", "100", "100"}},
        {false, u"42", "12", {"38", "37", "38"}, {"4", "5", "4"}},  // exactly 4.5
        {false, u"", "10", {"0", "0", "0"}, {"0", "0", "0"}},
        {true, u"1,000", "8", {"926", "925", "926"}, {"74", "75", "74"}},
        {true, u"54", "8", {"50", "50", "50"}, {"4", "4", "4"}},     // exactly 4
    };
    for (const Case& k : cases) {
        if (k.reduced) ReducedOnly();
        for (int mode = 0; mode < 3; ++mode) {
            (k.reduced ? s.receipt.RTAXROUND : s.receipt.GTAXROUND) = mode;
            c.SetText(k.reduced ? "Edit44" : "Edit17", k.rate);
            c.SetText("Edit1", QString::fromUtf16(k.amount));
            c.Click(k.reduced ? "Button80" : "Button21");  // "算" of the group in its state
            const std::string label = QString::fromUtf16(k.amount).toStdString() + " mode " + std::to_string(mode);
            EXPECT_EQ(c.Text(k.reduced ? "Edit45" : "Edit12"), k.withoutTax[mode]) << label;
            EXPECT_EQ(c.Text(k.reduced ? "Edit46" : "Edit13"), k.tax[mode]) << label;
        }
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(TaxFields, AddsTaxAtBothRates) {
    struct Case {
        const char* standard;
        const char* reduced;
        const char* standardTax[3];
        const char* reducedTax[3];
        const char* total[3];
    };
    const Case cases[] = {
        {"1,000", "500", {"100", "100", "100"}, {"40", "40", "40"}, {"1,640", "1,640", "1,640"}},
        {"125", "0", {"12", "13", "12"}, {"0", "0", "0"}, {"137", "138", "137"}},
        {"135", "0", {"13", "14", "14"}, {"0", "0", "0"}, {"148", "149", "149"}},
        {"1000", "1,2345", {"100", "100", "100"}, {"987", "988", "988"}, {"14,432", "14,433", "14,433"}},
    };
    BothRates();
    for (const Case& k : cases) {
        for (int mode = 0; mode < 3; ++mode) {
            s.receipt.GTAXROUND = s.receipt.RTAXROUND = mode;
            c.SetText("Edit12", k.standard);
            c.SetText("Edit45", k.reduced);
            c.Click("Button80");
            EXPECT_EQ(c.Text("Edit13"), k.standardTax[mode]) << k.standard << " " << mode;
            EXPECT_EQ(c.Text("Edit46"), k.reducedTax[mode]) << k.reduced << " " << mode;
            EXPECT_EQ(c.Text("Edit1"), k.total[mode]) << mode;
        }
    }
    EXPECT_EQ(c.Text("Edit12"), "1,000");  // amounts without tax are regrouped
    EXPECT_EQ(c.Text("Edit45"), "12,345");
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(TaxFields, FieldsThatAreNoWholeNumbers) {
    const QString standardRate = QStringLiteral("「一般税率」が整数値ではありません");
    // The split reports and goes on with the digits read.
    c.SetText("Edit17", "10.5");
    c.SetText("Edit1", "1,100");
    c.Click("Button21");
    EXPECT_EQ(t.dialogs.Texts(), QStringList({standardRate}));
    EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("入力エラー"));
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(c.Text("Edit13"), "100");

    // Adding stops at the first field that fails, leaving what was written before.
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Edit17", "10.5", "「一般税率」が整数値ではありません"},
        {"Edit12", "1000円", "一般税率「税抜金額」が整数値ではありません"},
        {"Edit44", "", "「軽減税率」が整数値ではありません"},
        {"Edit45", "５００", "軽減税率「税抜金額」が整数値ではありません"},
    };
    BothRates();
    for (const Case& k : cases) {
        c.SetText("Edit17", "10");
        c.SetText("Edit44", "8");
        c.SetText("Edit12", "1000");
        c.SetText("Edit45", "500");
        c.SetText("Edit13", "-");
        c.SetText("Edit46", "-");
        c.SetText("Edit1", "-");
        c.SetText(k.field, QString::fromUtf8(k.text));
        t.dialogs.messages.clear();
        c.Click("Button80");
        EXPECT_EQ(t.dialogs.Texts(), QStringList({QString::fromUtf8(k.message)})) << k.field;
        EXPECT_EQ(c.Text("Edit13"), "-");
        EXPECT_EQ(c.Text("Edit46"), "-");
        EXPECT_EQ(c.Text("Edit1"), "-");
    }
    EXPECT_TRUE(surface.Texts().empty());
}

TEST_F(TaxFields, ResultsBeyond32BitsAreRefusedNotWrapped) {
    struct Case {
        bool both;
        const char* rate;
        const char* amount;     // Edit1 for a split, Edit12 when adding
        const char* message;
    };
    const Case cases[] = {
        {false, "10", "214,748,365", "金額が大きすぎるため消費税額を計算できません"},
        {false, "-100", "1000", "「一般税率」に -100 は指定できません"},
        {true, "10", "300,000,000", "金額が大きすぎるため消費税額を計算できません"},
        {true, "1", "2147483647", "金額が大きすぎるため消費税額を計算できません"},  // the sum
    };
    for (const Case& k : cases) {
        c.SetChecked("CheckBox11", k.both);
        c.SetText("Edit17", k.rate);
        c.SetText(k.both ? "Edit12" : "Edit1", k.amount);
        c.SetText("Edit13", "-");
        c.SetText("Edit46", "-");
        if (k.both) c.SetText("Edit1", "-");
        t.dialogs.messages.clear();
        c.Click(k.both ? "Button80" : "Button21");
        EXPECT_EQ(t.dialogs.Texts(), QStringList({QString::fromUtf8(k.message)})) << k.amount;
        EXPECT_EQ(c.Text("Edit13"), "-") << k.amount;
        EXPECT_EQ(c.Text("Edit46"), "-") << k.amount;
        if (k.both) EXPECT_EQ(c.Text("Edit1"), "-");
    }
    EXPECT_TRUE(surface.Texts().empty());
}

TEST_F(TaxFields, AmountDigitsBeyondTheRangeEndTheComputation) {
    c.SetText("Edit1", "9,999,999,999");
    c.SetText("Edit13", "-");
    EXPECT_THROW(SplitStandardTax(s), AppError);
    EXPECT_EQ(c.Text("Edit13"), "-");
    t.UserClick("Button21");  // the button shows it as an unexpected failure
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, QStringLiteral("'9999999999' は正しい整数値ではありません."));
}

TEST_F(TaxFields, DrawsTheGroupTextsInTheirStyles) {
    struct Case {
        bool reduced;
        bool sum;
        double exc, rate, val;
        QStringList texts;
    };
    const Case cases[] = {
        {false, false, 1, 1, 1, {"1,000円", "10", "100円"}},
        {false, true, 1, 1, 1, {"1,000", "10", "100"}},
        {false, false, 2, 2, 2, {"税抜金額 1,000円", "(税率 10%)", "消費税額 100円"}},
        {false, true, 2, 2, 2, {"税抜金額 1,000円", "(税率 10%)", "消費税額 100円"}},
        {false, false, 3, 0, 3, {"1,000円", "100円"}},
        {true, false, 3, 3, 3, {}},
        {true, true, 3, 0, 3, {"1,000円", "100円"}},
        {false, false, 0, 4, 1.5, {}},
    };
    for (const Case& k : cases) {
        ReceiptElement& e = s.receipt;
        e = {};
        double& exc = k.reduced ? e.RTAXEXC : e.GTAXEXC;
        double& rate = k.reduced ? e.RTAXRATE : e.GTAXRATE;
        double& val = k.reduced ? e.RTAXVAL : e.GTAXVAL;
        exc = k.exc;
        rate = k.rate;
        val = k.val;
        surface.Clear();
        DrawTaxTexts(s, k.reduced ? TaxGroup::Reduced : TaxGroup::Standard, "1,000", "10", "100",
                     k.sum ? TaxVariant::Sum : TaxVariant::Split);
        QStringList drawn;
        for (const auto& call : surface.Texts()) drawn << call.text;
        EXPECT_EQ(drawn, k.texts) << k.reduced << k.sum << k.exc << k.rate << k.val;
    }
}

TEST_F(TaxFields, TextPositionsFollowTheKeys) {
    ReceiptElement& e = s.receipt;
    e.GTAX = 1;
    e.GTAX_H = 4;
    e.GTAXEXC = 1, e.GTAXEXC_X = 20, e.GTAXEXC_Y = 50;
    e.GTAXRATE = 1, e.GTAXRATE_X = 80, e.GTAXRATE_Y = 50;
    e.GTAXVAL = 2, e.GTAXVAL_X = 100, e.GTAXVAL_Y = 60;
    c.SetText("Edit1", "11000");
    c.Click("Button21");
    const auto texts = surface.Texts();
    ASSERT_EQ(texts.size(), 3u);
    const int h = MmToPreviewDots(4);
    EXPECT_EQ(texts[0].text, "10,000円");
    EXPECT_EQ(texts[0].x, MmToPreviewDots(20));
    EXPECT_EQ(texts[0].y, MmToPreviewDots(48));
    EXPECT_EQ(texts[0].cellHeight, h);
    EXPECT_EQ(texts[1].text, "10");  // right edge at the rate's X, bottom half a height below Y
    EXPECT_EQ(texts[1].x + surface.TextWidth("10"), MmToPreviewDots(80));
    EXPECT_EQ(texts[1].y + h, MmToPreviewDots(52));
    EXPECT_EQ(texts[2].text, "消費税額 1,000円");
    EXPECT_EQ(texts[2].x, MmToPreviewDots(100));
    EXPECT_EQ(texts[2].y, MmToPreviewDots(58));

    // GTAX 2: computed, not drawn; with both rates the sum variant is drawn.
    surface.Clear();
    e.GTAX = 2;
    c.Click("Button21");
    EXPECT_TRUE(surface.Texts().empty());
    EXPECT_EQ(c.Text("Edit13"), "1,000");
    e.GTAX = 1;
    BothRates();
    c.SetText("Edit12", "1000");
    c.Click("Button80");
    QStringList drawn;
    for (const auto& call : surface.Texts()) drawn << call.text;
    EXPECT_EQ(drawn, QStringList({"1,000", "10", "消費税額 100円"}));
}

TEST_F(TaxFields, CheckBoxesEstablishThreeStates) {
    const QStringList controls = {"Button21", "Edit17", "Edit12", "Edit13", "CheckBox12",
                                  "Edit44",   "Edit45", "Edit46", "Button80", "Button81"};
    const auto enabled = [this, &controls] {
        QStringList on;
        for (const QString& name : controls)
            if (c.Enabled(name)) on << name;
        return on;
    };
    EXPECT_EQ(enabled(), QStringList({"Button21", "Edit17", "Edit12", "Edit13"}));

    c.SetText("Edit12", "1,000");
    c.SetText("Edit13", "100");
    c.SetChecked("CheckBox11", true);
    EXPECT_EQ(enabled(), QStringList({"Edit17", "Edit12", "Edit13", "CheckBox12", "Edit44", "Edit45", "Edit46",
                                      "Button80"}));
    EXPECT_EQ(c.Text("Edit45"), "0");
    EXPECT_EQ(c.Text("Edit46"), "0");

    c.SetChecked("CheckBox12", true);
    EXPECT_EQ(enabled(), QStringList({"CheckBox12", "Edit44", "Edit45", "Edit46", "Button81"}));
    EXPECT_EQ(c.Text("Edit12"), "");
    EXPECT_EQ(c.Text("Edit13"), "");

    c.SetChecked("CheckBox12", false);
    EXPECT_EQ(enabled(), QStringList({"Edit17", "Edit12", "Edit13", "CheckBox12", "Edit44", "Edit45", "Edit46",
                                      "Button80"}));
    EXPECT_EQ(c.Text("Edit12"), "0");
    EXPECT_EQ(c.Text("Edit13"), "0");

    // Back to the standard rate: the amount becomes the standard group's sum, ungrouped.
    c.SetText("Edit12", "1,000");
    c.SetText("Edit13", "100");
    c.SetChecked("CheckBox12", true);
    c.SetText("Edit12", "1,000");
    c.SetText("Edit13", "100");
    c.SetChecked("CheckBox11", false);
    EXPECT_EQ(enabled(), QStringList({"Button21", "Edit17", "Edit12", "Edit13"}));
    EXPECT_EQ(c.Text("Edit1"), "1100");
    EXPECT_EQ(c.Text("Edit45"), "");
    EXPECT_EQ(c.Text("Edit46"), "");
    EXPECT_TRUE(c.Checked("CheckBox12"));  // the mark of "のみ" stays

    c.SetChecked("CheckBox11", true);
    EXPECT_EQ(enabled(), QStringList({"CheckBox12", "Edit44", "Edit45", "Edit46", "Button81"}));
    c.SetText("Edit12", "");
    c.SetText("Edit13", "80");
    c.SetChecked("CheckBox11", false);
    EXPECT_EQ(c.Text("Edit1"), "80");
}

TEST_F(TaxFields, RoundingTestBox) {
    const QStringList before = TaxFieldTexts();
    c.Click("Button83");
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const QString block = QStringLiteral(
        "税抜き価格: 1230円\r\n"
        "切り捨て：税: 123円, 税込み価格: 1353円\r\n"
        "切上げ  ：税: 123円, 税込み価格: 1353円\r\n"
        "四捨五入：税: 123円, 税込み価格: 1353円\r\n");
    EXPECT_EQ(t.dialogs.messages[0].text, QStringLiteral("「Math」ライブラリを使用\r\n") + block +
                                              QStringLiteral("\r\n「Math」ライブラリ未使用\r\n") + block +
                                              QStringLiteral("\r\n"));
    EXPECT_EQ(TaxFieldTexts(), before);  // changes nothing
}

}  // namespace
