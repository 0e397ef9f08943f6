#include "receipt/SimplifiedInvoice.h"

#include "SampleReceipt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Items = QList<InvoiceItem>;

// A receipt on the sample paper 146 x 103 that carries every item of a simplified invoice: the
// issuer and the registration number printed, today's date, a proviso, the standard rate only,
// its tax and amount without tax drawn.
struct Receipt {
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;

    Receipt() {
        EXPECT_TRUE(StartSampleReceipt(t));
        c.SetChecked("CheckBox7", true);
        c.SetChecked("CheckBox10", true);
        c.SetText("Edit44", "8");
        c.SetText("Edit9", QStringLiteral("トバロ商店"));
        c.SetText("Edit43", "T7000012050002");
        c.SetText("Edit3", QStringLiteral("お品代として"));
        c.SetText("Edit1", "11000");
    }
    // Both rates: 1,000 at 10 % and 500 at 8 %.
    void BothRates() {
        c.SetChecked("CheckBox11", true);
        c.SetText("Edit12", "1000");
        c.SetText("Edit45", "500");
    }
    void ReducedOnly() {
        c.SetChecked("CheckBox11", true);
        c.SetChecked("CheckBox12", true);
    }
};

}  // namespace

// Each item missing alone, from the fields or from the layout that does not print it, and the
// receipt that has them all.
TEST(SimplifiedInvoice, NoteNamesWhatThePrintedReceiptLacks) {
    const struct {
        const char* what;
        std::function<void(Receipt&)> change;
        Items missing;
    } cases[] = {
        {"all present", [](Receipt&) {}, {}},
        {"issuer name empty", [](Receipt& r) { r.c.SetText("Edit9", QStringLiteral("　")); }, {InvoiceItem::IssuerName}},
        {"issuer block not printed", [](Receipt& r) { r.c.SetChecked("CheckBox7", false); }, {InvoiceItem::IssuerName}},
        {"layout prints no name", [](Receipt& r) { r.c.SetEnabled("Edit9", false); }, {InvoiceItem::IssuerName}},
        {"registration number empty", [](Receipt& r) { r.c.SetText("Edit43", ""); }, {InvoiceItem::RegistrationNumber}},
        {"layout prints no registration number", [](Receipt& r) { r.s.receipt.INVOICENO = 0; },
         {InvoiceItem::RegistrationNumber}},
        {"registration number in its second style", [](Receipt& r) { r.s.receipt.INVOICENO = 1; }, {}},
        {"layout prints no date", [](Receipt& r) { r.c.SetEnabled({"Edit4", "Edit5", "Edit6"}, false); },
         {InvoiceItem::Date}},
        {"proviso empty", [](Receipt& r) { r.c.SetText("Edit3", ""); }, {InvoiceItem::Proviso}},
        {"only the extra line filled", [](Receipt& r) {
             r.c.SetText("Edit3", "");
             r.c.SetText("Edit18", QStringLiteral("お品代"));
         }, {InvoiceItem::Proviso}},
        {"layout prints no proviso", [](Receipt& r) { r.c.SetEnabled("Edit3", false); }, {InvoiceItem::Proviso}},
        {"standard rate, its tax not drawn", [](Receipt& r) { r.s.receipt.GTAXVAL = 0; },
         {InvoiceItem::TaxOrRatePerRate}},
        {"standard rate, the rate drawn instead of the tax",
         [](Receipt& r) { r.s.receipt.GTAXVAL = 0, r.s.receipt.GTAXRATE = 2; }, {}},
        {"standard rate, group not drawn", [](Receipt& r) { r.s.receipt.GTAX = 2; }, {InvoiceItem::TaxOrRatePerRate}},
        {"one rate: the amount is its total", [](Receipt& r) { r.s.receipt.GTAXEXC = 0; }, {}},
        {"one rate, amount not printed either",
         [](Receipt& r) {
             r.s.receipt.GTAXEXC = 0;
             r.c.SetEnabled("Edit1", false);
         },
         {InvoiceItem::TotalPerRate}},
        {"both rates, reduced item marked",
         [](Receipt& r) {
             r.BothRates();
             r.c.SetText("Edit3", QStringLiteral("日用品・食料品※"));
         },
         {}},
        {"both rates, no mark", [](Receipt& r) { r.BothRates(); }, {InvoiceItem::ReducedRateMark}},
        {"both rates, mark in the extra line",
         [](Receipt& r) {
             r.BothRates();
             r.c.SetText("Edit18", QStringLiteral("（※は軽減税率対象）"));
         },
         {}},
        {"both rates, the extra line hidden",
         [](Receipt& r) {
             r.BothRates();
             r.c.SetText("Edit18", QStringLiteral("（※は軽減税率対象）"));
             r.c.Click("Label2");
         },
         {InvoiceItem::ReducedRateMark}},
        {"both rates, no amounts without tax drawn",
         [](Receipt& r) {
             r.BothRates();
             r.c.SetText("Edit3", QStringLiteral("食料品※"));
             r.s.receipt.GTAXEXC = 0;
         },
         {InvoiceItem::TotalPerRate}},
        {"both rates, reduced tax not drawn",
         [](Receipt& r) {
             r.BothRates();
             r.c.SetText("Edit3", QStringLiteral("食料品※"));
             r.s.receipt.RTAXVAL = 0;
         },
         {InvoiceItem::TaxOrRatePerRate}},
        {"both rates with nothing at the reduced rate: one rate",
         [](Receipt& r) {
             r.BothRates();
             r.c.SetText("Edit45", "0");
             r.s.receipt.GTAXEXC = 0;
         },
         {}},
        {"reduced rate only, said in words",
         [](Receipt& r) {
             r.ReducedOnly();
             r.c.SetText("Edit3", QStringLiteral("食料品（軽減税率対象）"));
         },
         {}},
        {"reduced rate only, no mark", [](Receipt& r) { r.ReducedOnly(); }, {InvoiceItem::ReducedRateMark}},
        {"reduced rate only, style 3 draws nothing in the split",
         [](Receipt& r) {
             r.ReducedOnly();
             r.c.SetText("Edit3", QStringLiteral("食料品※"));
             r.s.receipt.RTAXVAL = 3;
         },
         {InvoiceItem::TaxOrRatePerRate}},
        {"several at once",
         [](Receipt& r) {
             r.c.SetText("Edit9", "");
             r.c.SetText("Edit3", "");
             r.s.receipt.GTAX = 0;
         },
         {InvoiceItem::IssuerName, InvoiceItem::Proviso, InvoiceItem::TaxOrRatePerRate}},
    };
    for (const auto& k : cases) {
        Receipt r;
        k.change(r);
        r.c.Click("Button8");
        EXPECT_TRUE(r.t.dialogs.messages.empty()) << k.what;
        const SimplifiedInvoiceCheck check = CheckSimplifiedInvoice(r.s);
        EXPECT_TRUE(check.applies) << k.what;
        EXPECT_EQ(check.missing, k.missing) << k.what;
        EXPECT_EQ(check.Complete(), k.missing.isEmpty()) << k.what;
        EXPECT_EQ(r.c.Text("InvoiceItemsNote"), SimplifiedInvoiceNote(check)) << k.what;
    }
}

TEST(SimplifiedInvoice, NoteWordingAndOnlyWhileTheInvoiceIsPrinted) {
    Receipt r;
    r.c.SetText("Edit3", "");
    r.c.Click("Button8");
    EXPECT_EQ(r.c.Text("InvoiceItemsNote"), QStringLiteral("適格簡易請求書の記載事項：但し書き（取引内容）がありません"));
    r.c.SetText("Edit43", "");
    r.s.receipt.GTAXVAL = 0;
    r.c.Click("Button8");
    EXPECT_EQ(r.c.Text("InvoiceItemsNote"),
              QStringLiteral("適格簡易請求書の記載事項：登録番号、但し書き（取引内容）、税率ごとの消費税額または税率がありません"));
    EXPECT_FALSE(CheckSimplifiedInvoice(r.s).Complete());

    // Not printing the invoice information: the receipt claims nothing, the note goes at once.
    r.c.SetChecked("CheckBox10", false);
    EXPECT_EQ(r.c.Text("InvoiceItemsNote"), QString());
    r.c.Click("Button8");
    EXPECT_EQ(r.c.Text("InvoiceItemsNote"), QString());
    EXPECT_FALSE(CheckSimplifiedInvoice(r.s).applies);
    EXPECT_FALSE(CheckSimplifiedInvoice(r.s).Complete());
    EXPECT_TRUE(r.t.dialogs.messages.empty());  // a note, never a question
}

// "※軽減" and "上様" change the fields only when pressed, and pressing twice adds nothing more.
TEST(SimplifiedInvoice, ReducedRateLegendAndAddresseeButtons) {
    const struct {
        const char* proviso;
        const char* result;
    } cases[] = {
        {"", "※（※は軽減税率対象）"},
        {"お弁当代", "お弁当代※（※は軽減税率対象）"},
        {"お弁当※・雑貨", "お弁当※・雑貨（※は軽減税率対象）"},
        {"お弁当代※（※は軽減税率対象）", "お弁当代※（※は軽減税率対象）"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(WithReducedRateLegend(QString::fromUtf8(k.proviso)), QString::fromUtf8(k.result)) << k.proviso;

    Receipt r;
    r.BothRates();
    r.c.SetText("Edit3", QStringLiteral("お弁当代"));
    r.c.Click("Button8");
    EXPECT_EQ(r.c.Text("Edit3"), QStringLiteral("お弁当代"));  // the note says so, the proviso stays
    EXPECT_EQ(CheckSimplifiedInvoice(r.s).missing, Items{InvoiceItem::ReducedRateMark});
    r.c.Click("Button97");
    r.c.Click("Button97");
    EXPECT_EQ(r.c.Text("Edit3"), QStringLiteral("お弁当代※（※は軽減税率対象）"));
    r.c.Click("Button8");
    EXPECT_TRUE(CheckSimplifiedInvoice(r.s).Complete());

    r.c.SetText("Edit2", QStringLiteral("山田"));
    r.c.Click("Button96");
    EXPECT_EQ(r.c.Text("Edit2"), QStringLiteral("上"));  // the sample form prints "様" itself
}

// Where the form gives "様" itself (printed on the paper, or a free text of the layout), "上" alone.
TEST(SimplifiedInvoice, TheAddresseeButtonLeavesTheHonorificToAFormThatPrintsIt) {
    const struct {
        const char* what;
        void (*layout)(Session&);
        const char* addressee;
    } cases[] = {
        {"plain form", [](Session& s) { s.receipt.ATENA_SAMA = 0; }, "上様"},
        {"様 printed on the form", [](Session& s) { s.receipt.ATENA_SAMA = 1; }, "上"},
        {"様 as a free text",
         [](Session& s) {
             s.receipt.ATENA_SAMA = 0;
             s.receipt.TEXT_STR = {QStringLiteral("領収書"), QStringLiteral(" 様")};
             s.counters.LayoutTextCount = 2;
         },
         "上"},
        {"様 within a longer free text", [](Session& s) {
             s.receipt.ATENA_SAMA = 0;
             s.receipt.TEXT_STR = {QStringLiteral("お客様控え")};
             s.counters.LayoutTextCount = 1;
         }, "上様"},
    };
    for (const auto& k : cases) {
        Receipt r;
        k.layout(r.s);
        r.c.Click("Button96");
        EXPECT_EQ(r.c.Text("Edit2"), QString::fromUtf8(k.addressee)) << k.what;
    }
}
