#include "receipt/ReceiptNotes.h"

#include "SampleReceipt.h"

#include <gtest/gtest.h>

namespace {

// A session over a copy of the sample forms with the receipt 146 x 103 loaded: its layout
// draws the tax and the amount without tax of both groups.
struct ReceiptNotes : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(StartSampleReceipt(t));
        c.SetText("Edit44", "8");
    }

    QString Preview() {
        c.Click("Button8");
        EXPECT_TRUE(t.dialogs.messages.empty());
        return c.Text("StampDutyNote");
    }

    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
};

const QString k200 = QStringLiteral("収入印紙 200円");
QString Excluding(const char* amount) { return k200 + QStringLiteral(" (税抜 %1円)").arg(QLatin1String(amount)); }

}  // namespace

// The amount with tax decides unless the receipt's own texts state the tax; then the amount
// less that tax does.
TEST_F(ReceiptNotes, StampBesideTheAmountAfterEveryPreview) {
    const struct {
        const char* what;
        const char* amount;
        double gtax, gtaxval, gtaxexc;
        QString note;
    } cases[] = {
        {"below the exemption", "49999", 1, 1, 1, QString()},
        {"below the exemption, tax not drawn", "49999", 2, 1, 1, QString()},
        {"tax not drawn", "50000", 2, 1, 1, k200},
        {"no tax at all", "50000", 0, 1, 1, k200},
        {"stated tax brings it below", "50000", 1, 1, 1, QString()},
        {"55,000 with its tax stated", "55000", 1, 1, 1, Excluding("50,000")},
        {"55,000, tax computed but not drawn", "55000", 2, 1, 1, k200},
        {"group drawn, but neither tax nor amount without it", "55000", 1, 0, 0, k200},
        {"only the amount without tax drawn", "55000", 1, 0, 2, Excluding("50,000")},
        {"only the tax drawn", "55000", 1, 3, 0, Excluding("50,000")},
        {"54,998 less 4,999 tax", "54998", 1, 1, 1, QString()},
        {"54,998, tax not drawn", "54998", 2, 1, 1, k200},
        {"a million", "1000000", 2, 1, 1, k200},
        {"one yen more", "1000001", 2, 1, 1, QStringLiteral("収入印紙 400円")},
        {"1,100,000 with its tax stated", "1100000", 1, 1, 1, Excluding("1,000,000")},
        {"1,100,011 with its tax stated", "1100011", 1, 1, 1, QStringLiteral("収入印紙 400円 (税抜 1,000,010円)")},
        // No tax group: the split's product would leave the 32-bit range.
        {"over a billion", "1000000001", 0, 1, 1, QStringLiteral("収入印紙 200,000円")},
        {"the largest amount", "2147483647", 0, 1, 1, QStringLiteral("収入印紙 200,000円")},
    };
    for (const auto& k : cases) {
        s.receipt.GTAX = k.gtax, s.receipt.GTAXVAL = k.gtaxval, s.receipt.GTAXEXC = k.gtaxexc;
        c.SetEnabled({"Edit17", "Edit12", "Edit13"}, k.gtax != 0);
        c.SetText("Edit1", QString::fromLatin1(k.amount));
        EXPECT_EQ(Preview(), k.note) << k.what;
    }
}

TEST_F(ReceiptNotes, StampAtBothRatesAndAtTheReducedRateOnly) {
    c.SetChecked("CheckBox11", true);
    c.SetText("Edit12", "30000");  // 3,000 tax
    c.SetText("Edit45", "20000");  // 1,600 tax
    EXPECT_EQ(Preview(), Excluding("50,000"));
    EXPECT_EQ(c.Text("Edit1"), QStringLiteral("\\54,600-"));
    s.receipt.RTAX = 2;  // the reduced group's tax is no longer on the receipt
    EXPECT_EQ(Preview(), Excluding("51,600"));
    s.receipt.GTAX = 2;
    EXPECT_EQ(Preview(), k200);

    s.receipt.GTAX = s.receipt.RTAX = 1;
    c.SetChecked("CheckBox12", true);
    c.SetText("Edit1", "55000");  // 4,074 tax at 8 %
    EXPECT_EQ(Preview(), Excluding("50,926"));
    // Style 3 draws nothing in the reduced-only split.
    s.receipt.RTAXVAL = 3, s.receipt.RTAXEXC = 3;
    EXPECT_EQ(Preview(), k200);
}

TEST_F(ReceiptNotes, StampNoteGoesWhenTheAmountChanges) {
    s.receipt.GTAX = 2;
    c.SetText("Edit1", "60000");
    EXPECT_EQ(Preview(), k200);
    c.SetText("Edit1", "99999999999");
    EXPECT_EQ(c.Text("StampDutyNote"), QString());
    t.UserClick("Button8");  // too large: the preview stops and shows why
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(c.Text("StampDutyNote"), QString());
}

TEST_F(ReceiptNotes, RegistrationNumberWarnsBesideTheFieldWhilePrinted) {
    const QString badForm = QStringLiteral("要確認：「T」と13桁の数字ではありません");
    const QString badCheck = QStringLiteral("要確認：チェックデジットが合いません");
    c.SetText("Edit43", "T7000012050002");
    EXPECT_EQ(c.Text("RegistrationNumberNote"), QString());
    c.SetText("Edit43", "T7000012050003");
    EXPECT_EQ(c.Text("RegistrationNumberNote"), badCheck);
    c.SetText("Edit43", QStringLiteral("Ｔ７００００１２０５０００２"));
    EXPECT_EQ(c.Text("RegistrationNumberNote"), QString());
    c.SetText("Edit43", "7000012050002");
    EXPECT_EQ(c.Text("RegistrationNumberNote"), badForm);
    EXPECT_EQ(c.Text("Edit43"), "7000012050002");  // the field is never changed
    c.SetText("Edit43", "");
    EXPECT_EQ(c.Text("RegistrationNumberNote"), QString());

    // The box decides whether the number is printed; the note follows it, not only the field.
    c.SetText("Edit43", "T123");
    c.SetChecked("CheckBox10", true);
    EXPECT_EQ(c.Text("RegistrationNumberNote"), badForm);
    c.SetChecked("CheckBox10", false);
    EXPECT_EQ(c.Text("RegistrationNumberNote"), QString());

    // After a preview the note is that of the field as the print sees it.
    c.SetEnabled("Edit43", true);
    Preview();
    EXPECT_EQ(c.Text("RegistrationNumberNote"), badForm);
    c.SetEnabled("Edit43", false);
    Preview();
    EXPECT_EQ(c.Text("RegistrationNumberNote"), QString());
    EXPECT_TRUE(t.dialogs.messages.empty());  // a warning, never a question
}

// Receipts of an issuer whose business is not trade need no stamp at any amount; a card payment
// needs none when the receipt says so, and the note tells which.
TEST_F(ReceiptNotes, StampNoteKnowsExemptIssuersAndCardPayments) {
    const QString card = QStringLiteral("クレジットカード払いのため印紙不要");
    const QString unstated = QStringLiteral("（カード払いの記載で不要）");
    const QString due = QStringLiteral("収入印紙 200円が必要です");
    const struct {
        const char* what;
        int issuerKind, payment;
        const char* amount;
        QString proviso, extraLine;
        QString note, notice;
    } cases[] = {
        {"exempt issuer at a million", 1, 0, "1000000", {}, {}, {}, {}},
        {"exempt issuer paid by card", 1, 1, "1000000", {}, {}, {}, {}},
        {"business at a million", 0, 0, "1000000", {}, {}, k200, due},
        {"card at 55,000, the proviso says so", 0, 1, "55000", QStringLiteral("お品代　クレジットカード利用"), {}, card, {}},
        {"card at 55,000, half-width in the extra line", 0, 1, "55000", {}, QStringLiteral("[ｸﾚｼﾞｯﾄｶｰﾄﾞ決済]"), card, {}},
        {"card at 55,000, not said", 0, 1, "55000", QStringLiteral("お品代"), {}, k200 + unstated, due},
        {"card below the exemption", 0, 1, "49999", {}, {}, {}, {}},
        {"other payment at 55,000", 0, 2, "55000", QStringLiteral("クレジットカード利用"), {}, k200, due},
    };
    s.receipt.GTAX = 2;  // the tax is not on the receipt: the amount with tax decides
    for (const auto& k : cases) {
        c.Activate("ComboBox4", k.issuerKind);
        c.Activate("ComboBox5", k.payment);
        c.SetText("Edit3", k.proviso);
        c.SetText("Edit18", k.extraLine);
        c.SetText("Edit1", QString::fromLatin1(k.amount));
        EXPECT_EQ(Preview(), k.note) << k.what;
        EXPECT_EQ(StampDutyNotice(s), k.notice) << k.what;
    }
}

TEST_F(ReceiptNotes, ChoicesListsAndTheCardButton) {
    EXPECT_EQ(c.Items("ComboBox4"), QStringList({"営業", "医師・医療法人・士業など"}));
    EXPECT_EQ(c.Items("ComboBox5"), QStringList({"現金", "クレジットカード", "その他"}));
    EXPECT_EQ(c.Text("ComboBox4"), "営業");
    EXPECT_EQ(c.Text("ComboBox5"), "現金");

    // A changed choice takes the note of the last preview away, as a changed amount does.
    s.receipt.GTAX = 2;
    c.SetText("Edit1", "55000");
    EXPECT_EQ(Preview(), k200);
    c.Activate("ComboBox5", 1);
    EXPECT_EQ(c.Text("StampDutyNote"), QString());

    // The proviso carries the card payment only when asked, once.
    c.SetText("Edit3", QStringLiteral("お品代"));
    EXPECT_EQ(Preview(), k200 + QStringLiteral("（カード払いの記載で不要）"));
    EXPECT_EQ(c.Text("Edit3"), QStringLiteral("お品代"));
    c.Click("Button98");
    c.Click("Button98");
    EXPECT_EQ(c.Text("Edit3"), QStringLiteral("お品代　クレジットカード利用"));
    EXPECT_EQ(Preview(), QStringLiteral("クレジットカード払いのため印紙不要"));
    c.SetText("Edit3", QStringLiteral("　"));
    c.Click("Button98");
    EXPECT_EQ(c.Text("Edit3"), QStringLiteral("クレジットカード利用"));

    // "全入力クリア" pays in cash again; the issuer's kind belongs to the issuer and stays.
    c.Activate("ComboBox4", 1);
    c.Click("Button5");
    EXPECT_EQ(c.Text("ComboBox5"), "現金");
    EXPECT_EQ(c.Text("ComboBox4"), "医師・医療法人・士業など");
}
