/*
 * Drives the receipt page's consumption-tax controls and draws their texts. SplitTaxOf takes the
 * tax out of the amount with tax in Edit1 for one rate group. AddTaxAtBothRates adds each group's
 * tax to its amount without tax and writes the total back to Edit1. The two check-box handlers
 * enable, disable and reset fields, which in turn decides which calculations can run. Each group's
 * layout values come through KeysOf and its controls through FieldsOf, so both groups share one
 * code path.
 */
#include "receipt/TaxHandlers.h"

#include "receipt/AmountText.h"
#include "receipt/Tax.h"
#include "render/Primitives.h"
#include "session/Session.h"

#include <initializer_list>

namespace {

// Layout values of one rate group.
struct TaxKeys {
    // `on` is the group's switch (texts are drawn only when it is exactly 1), `h` the text height
    // and `round` the rounding mode; `exc`, `rate` and `val` pick the style of each text, and the
    // X/Y pairs give its position.
    double on, h, round;
    double exc, excX, excY;
    double rate, rateX, rateY;
    double val, valX, valY;
};

// The initializers follow TaxKeys' member order, so adding or reordering a member means changing
// both lists.
TaxKeys KeysOf(const ReceiptElement& e, TaxGroup group) {
    if (group == TaxGroup::Standard)
        return {e.GTAX, e.GTAX_H, e.GTAXROUND, e.GTAXEXC, e.GTAXEXC_X, e.GTAXEXC_Y,
                e.GTAXRATE, e.GTAXRATE_X, e.GTAXRATE_Y, e.GTAXVAL, e.GTAXVAL_X, e.GTAXVAL_Y};
    return {e.RTAX, e.RTAX_H, e.RTAXROUND, e.RTAXEXC, e.RTAXEXC_X, e.RTAXEXC_Y,
            e.RTAXRATE, e.RTAXRATE_X, e.RTAXRATE_Y, e.RTAXVAL, e.RTAXVAL_X, e.RTAXVAL_Y};
}

// The text of an amount (without tax, or tax) in a style; empty when the style draws nothing.
QString AmountInStyle(double style, const QString& caption, const QString& amount, TaxGroup group,
                      TaxVariant variant) {
    // Style 1 adds "円" only in Split, style 2 puts the caption in front, and style 3 draws only in
    // Sum or for the standard group. For example, style 3 for the reduced group in Split returns
    // empty, so nothing is drawn.
    const QString yen = QStringLiteral("円");
    if (style == 1) return variant == TaxVariant::Split ? amount + yen : amount;
    if (style == 2) return caption + u' ' + amount + yen;
    if (style == 3 && (variant == TaxVariant::Sum || group == TaxGroup::Standard)) return amount + yen;
    return {};
}

QString RateCaption(TaxGroup group) {
    return group == TaxGroup::Standard ? QStringLiteral("一般税率") : QStringLiteral("軽減税率");
}

// `amount` selects the message about the group's amount without tax; otherwise the message is
// about its rate field.
void ShowNotWhole(Session& s, TaxGroup group, bool amount) {
    ShowInputError(s.dialogs, amount ? QStringLiteral("%1「税抜金額」が整数値ではありません").arg(RateCaption(group))
                             : QStringLiteral("「%1」が整数値ではありません").arg(RateCaption(group)));
}

void ShowTooLarge(Session& s) {
    ShowInputError(s.dialogs, QStringLiteral("金額が大きすぎるため消費税額を計算できません"));
}

// Amounts without tax are typed with or without thousands separators.
WholeNumber ReadAmountField(const Session& s, const QString& field) {
    // All commas are removed before parsing, so "1,230" reads as 1230.
    return ReadWholeNumber(QString(s.controls.Text(field)).remove(u','));
}

struct GroupFields {
    const char* rate;
    const char* withoutTax;
    const char* tax;
};

GroupFields FieldsOf(TaxGroup group) {
    return group == TaxGroup::Standard ? GroupFields{"Edit17", "Edit12", "Edit13"}
                                       : GroupFields{"Edit44", "Edit45", "Edit46"};
}

void SplitTaxOf(Session& s, TaxGroup group) {
    const GroupFields f = FieldsOf(group);
    const TaxKeys keys = KeysOf(s.receipt, group);
    const TaxRounding mode = RoundingFromLayout(keys.round);
    const WholeNumber rate = ReadWholeNumber(s.controls.Text(f.rate));
    if (!rate.ok) ShowNotWhole(s, group, false);  // goes on with the value read
    const int amount = ReadAmountDigits(s.controls.Text(QStringLiteral("Edit1")));
    // Checked before SplitTax because a rate of -100 makes its divisor rate + 100 zero.
    if (rate.value == -100) {
        ShowInputError(s.dialogs, QStringLiteral("「%1」に -100 は指定できません").arg(RateCaption(group)));
        return;
    }
    // With amount 1100, rate 10 and Nearest, the tax is 10 × 1100 / 110 = 100 and the amount
    // without tax is 1000.
    const std::optional<TaxSplit> split = SplitTax(amount, rate.value, mode);
    if (!split) {
        ShowTooLarge(s);
        return;
    }
    s.controls.SetText(f.withoutTax, FormatGrouped(split->withoutTax));
    s.controls.SetText(f.tax, FormatGrouped(split->tax));
    // The amount without tax is read back from the field just written, so it is drawn with its
    // separators.
    if (keys.on == 1)
        DrawTaxTexts(s, group, s.controls.Text(f.withoutTax), QString::number(rate.value),
                     FormatGrouped(split->tax), TaxVariant::Split);
}

}  // namespace

// Half the text height shifts each text: up for the amount without tax, the tax and rate style 2,
// and down for the right-aligned rate style 1.
void DrawTaxTexts(Session& s, TaxGroup group, const QString& withoutTax, const QString& rate,
                  const QString& tax, TaxVariant variant) {
    const TaxKeys k = KeysOf(s.receipt, group);
    const double h = k.h / 2;
    const QString exc = AmountInStyle(k.exc, QStringLiteral("税抜金額"), withoutTax, group, variant);
    if (!exc.isEmpty()) DrawTextAt(s.render, exc, k.excX, k.excY - h, k.h);
    if (k.rate == 1)
        DrawTextRightAt(s.render, rate, k.rateX, k.rateY + h, k.h);
    else if (k.rate == 2)
        DrawTextAt(s.render, QStringLiteral("(税率 %1%)").arg(rate), k.rateX, k.rateY - h, k.h);
    const QString val = AmountInStyle(k.val, QStringLiteral("消費税額"), tax, group, variant);
    if (!val.isEmpty()) DrawTextAt(s.render, val, k.valX, k.valY - h, k.h);
}

// Nothing is recalculated here: the texts are the fields' current contents, and the rate is
// re-parsed, so a non-whole rate shows only its leading digits.
void PlaceTaxTexts(Session& s, TaxGroup group) {
    if (KeysOf(s.receipt, group).on != 1) return;
    const GroupFields f = FieldsOf(group);
    const WholeNumber rate = ReadWholeNumber(s.controls.Text(f.rate));
    DrawTaxTexts(s, group, s.controls.Text(f.withoutTax), QString::number(rate.value), s.controls.Text(f.tax),
                 ChainVariant(s, group));
}

// Each style is probed with a dummy amount and an empty caption; a style states its text exactly
// when AmountInStyle returns something.
StatedTaxTexts TaxTextsStated(const ReceiptElement& layout, TaxGroup group, TaxVariant variant) {
    const TaxKeys k = KeysOf(layout, group);
    if (k.on != 1) return {};
    const auto draws = [&](double style) {
        return !AmountInStyle(style, QString(), QStringLiteral("0"), group, variant).isEmpty();
    };
    return {draws(k.exc), k.rate == 1 || k.rate == 2, draws(k.val)};
}

// The rate alone does not count as stating the tax.
bool TaxTextsStateTax(const ReceiptElement& layout, TaxGroup group, TaxVariant variant) {
    const StatedTaxTexts stated = TaxTextsStated(layout, group, variant);
    return stated.tax || stated.withoutTax;
}

TaxVariant ChainVariant(const Session& s, TaxGroup group) {
    // "あり" adds tax to both groups, "のみ" splits the reduced one; without "あり" the standard is split.
    const bool bothRates = s.controls.Checked(QStringLiteral("CheckBox11"));
    const bool reducedOnly = s.controls.Checked(QStringLiteral("CheckBox12"));
    // The reduced group is Sum whenever あり is unchecked, even though its fields are then disabled.
    if (group == TaxGroup::Standard) return bothRates ? TaxVariant::Sum : TaxVariant::Split;
    return bothRates && reducedOnly ? TaxVariant::Split : TaxVariant::Sum;
}

void SplitStandardTax(Session& s) {
    // Button21 is disabled while あり is checked, so the standard split runs only when a single rate
    // is used.
    if (!s.controls.Enabled(QStringLiteral("Edit17")) || !s.controls.Enabled(QStringLiteral("Button21"))) return;
    SplitTaxOf(s, TaxGroup::Standard);
}

void SplitReducedTax(Session& s) {
    if (!s.controls.Enabled(QStringLiteral("Edit44"))) return;
    SplitTaxOf(s, TaxGroup::Reduced);
}

void AddTaxAtBothRates(Session& s) {
    Controls& c = s.controls;
    if (!c.Enabled(QStringLiteral("Edit44"))) return;
    // With のみ checked, the standard fields are disabled and only the reduced split applies.
    if (c.Checked(QStringLiteral("CheckBox12"))) {
        SplitReducedTax(s);
        return;
    }
    const WholeNumber g = ReadWholeNumber(c.Text(QStringLiteral("Edit17")));
    if (!g.ok) return ShowNotWhole(s, TaxGroup::Standard, false);
    const WholeNumber a = ReadAmountField(s, QStringLiteral("Edit12"));
    if (!a.ok) return ShowNotWhole(s, TaxGroup::Standard, true);
    // The amount is reformatted before the later fields are checked, so a later failure still
    // leaves Edit12 with separators.
    c.SetText(QStringLiteral("Edit12"), FormatGrouped(a.value));
    const WholeNumber r = ReadWholeNumber(c.Text(QStringLiteral("Edit44")));
    if (!r.ok) return ShowNotWhole(s, TaxGroup::Reduced, false);
    const WholeNumber e = ReadAmountField(s, QStringLiteral("Edit45"));
    if (!e.ok) return ShowNotWhole(s, TaxGroup::Reduced, true);
    c.SetText(QStringLiteral("Edit45"), FormatGrouped(e.value));

    // Everything is computed before anything is written, so a sum or product beyond the 32-bit
    // range leaves the taxes and the amount as they were.
    const std::optional<int> tg = TaxOnAmount(a.value, g.value, RoundingFromLayout(s.receipt.GTAXROUND));
    const std::optional<int> tr = TaxOnAmount(e.value, r.value, RoundingFromLayout(s.receipt.RTAXROUND));
    if (!tg || !tr) return ShowTooLarge(s);
    // Four 32-bit values cannot overflow a 64-bit sum. Example: 1000 at 10% and 500 at 8% with
    // Truncate give taxes of 100 and 40 and a total of 1640.
    const qint64 total = qint64(a.value) + e.value + *tg + *tr;
    if (!FitsInInt32(total)) return ShowTooLarge(s);

    // Each group's tax is written before it is drawn, because the drawing reads the field back;
    // Edit1 is written last.
    c.SetText(QStringLiteral("Edit13"), FormatGrouped(*tg));
    if (s.receipt.GTAX == 1)
        DrawTaxTexts(s, TaxGroup::Standard, c.Text(QStringLiteral("Edit12")), QString::number(g.value),
                     c.Text(QStringLiteral("Edit13")), TaxVariant::Sum);
    c.SetText(QStringLiteral("Edit46"), FormatGrouped(*tr));
    if (s.receipt.RTAX == 1)
        DrawTaxTexts(s, TaxGroup::Reduced, c.Text(QStringLiteral("Edit45")), QString::number(r.value),
                     c.Text(QStringLiteral("Edit46")), TaxVariant::Sum);
    c.SetText(QStringLiteral("Edit1"), FormatGrouped(total));
}

void ReducedRateToggled(Session& s) {
    Controls& c = s.controls;
    if (c.Checked(QStringLiteral("CheckBox11"))) {
        // Button80 is enabled here and disabled again below when のみ is also checked, so these two
        // steps must stay in this order.
        c.SetEnabled({"CheckBox12", "Edit44", "Edit45", "Edit46", "Button80"}, true);
        c.SetEnabled({"Button21"}, false);
        c.SetText(QStringLiteral("Edit45"), QStringLiteral("0"));
        c.SetText(QStringLiteral("Edit46"), QStringLiteral("0"));
        if (c.Checked(QStringLiteral("CheckBox12"))) {
            c.SetEnabled({"Edit17", "Edit12", "Edit13", "Button80"}, false);
            c.SetEnabled({"Button81"}, true);
        }
        return;
    }
    // Unchecking reverses the enabling above and restores the standard group as the only one.
    c.SetEnabled({"CheckBox12", "Edit44", "Edit45", "Edit46", "Button80"}, false);
    c.SetEnabled({"Button21"}, true);
    // Back to one rate: the amount with tax is what the standard group held.
    const auto orZero = [&s](const char* field) {
        const WholeNumber n = ReadAmountField(s, QString::fromLatin1(field));
        return n.ok ? qint64(n.value) : 0;
    };
    // The sum is written without separators. For example, Edit12 "1,000" and Edit13 "100" give
    // "1100", and a field that does not parse counts as 0.
    c.SetText(QStringLiteral("Edit1"), QString::number(orZero("Edit12") + orZero("Edit13")));
    c.SetText(QStringLiteral("Edit45"), QString());
    c.SetText(QStringLiteral("Edit46"), QString());
    c.SetEnabled({"Edit17", "Edit12", "Edit13"}, true);
    c.SetEnabled({"Button80", "Button81"}, false);
}

// Only the standard group and the two buttons are switched here; the state of あり is not consulted.
void ReducedOnlyToggled(Session& s) {
    Controls& c = s.controls;
    const bool only = c.Checked(QStringLiteral("CheckBox12"));
    c.SetEnabled({"Edit17", "Edit12", "Edit13", "Button80"}, !only);
    c.SetEnabled({"Button81"}, only);
    // The standard fields are cleared while のみ is on and set to "0" when it is turned off.
    const QString value = only ? QString() : QStringLiteral("0");
    c.SetText(QStringLiteral("Edit12"), value);
    c.SetText(QStringLiteral("Edit13"), value);
}

// 1230 × 10 = 12300 divides by 100 exactly, so every mode in both blocks gives a tax of 123 and a
// price with tax of 1353.
QString RoundingTestText() {
    // The first block uses the program's own rounding (exact quotients), the second plain
    // whole-number arithmetic; both must agree.
    constexpr int price = 1230;
    constexpr int rate = 10;
    const auto block = [price](int truncated, int up, int nearest) {
        return QStringLiteral("税抜き価格: %1円\r\n").arg(price) +
               QStringLiteral("切り捨て：税: %1円, 税込み価格: %2円\r\n").arg(truncated).arg(price + truncated) +
               QStringLiteral("切上げ  ：税: %1円, 税込み価格: %2円\r\n").arg(up).arg(price + up) +
               QStringLiteral("四捨五入：税: %1円, 税込み価格: %2円\r\n").arg(nearest).arg(price + nearest);
    };
    const qint64 product = qint64(price) * rate;
    // plainUp adds 1 only when there is a remainder; with a product of 12300 it stays 123.
    const int plainTruncated = int(product / 100);
    const int plainUp = plainTruncated + (product % 100 != 0 ? 1 : 0);
    const int plainNearest = int(RoundTax(product, 100, TaxRounding::Nearest));
    return QStringLiteral("「Math」ライブラリを使用\r\n") +
           block(*TaxOnAmount(price, rate, TaxRounding::Truncate), *TaxOnAmount(price, rate, TaxRounding::Up),
                 *TaxOnAmount(price, rate, TaxRounding::Nearest)) +
           QStringLiteral("\r\n「Math」ライブラリ未使用\r\n") + block(plainTruncated, plainUp, plainNearest) +
           QStringLiteral("\r\n");
}

// Every handler captures the session by reference, so the session must outlive the controls that
// call them.
void RegisterTaxHandlers(Session& s) {
    Controls& c = s.controls;
    c.OnClicked(QStringLiteral("Button21"), [&s] { SplitStandardTax(s); });
    c.OnClicked(QStringLiteral("Button80"), [&s] { AddTaxAtBothRates(s); });
    c.OnClicked(QStringLiteral("Button81"), [&s] { SplitReducedTax(s); });
    c.OnToggled(QStringLiteral("CheckBox11"), [&s] { ReducedRateToggled(s); });
    c.OnToggled(QStringLiteral("CheckBox12"), [&s] { ReducedOnlyToggled(s); });
    c.OnClicked(QStringLiteral("Button83"), [&s] { ShowPlainMessage(s.dialogs, RoundingTestText()); });
}
