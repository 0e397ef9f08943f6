#pragma once

#include <QString>

struct ReceiptElement;
struct Session;

// The consumption-tax fields of the receipt page: the standard group ("一般税率": Edit17 rate,
// Edit12 amount without tax, Edit13 tax, Button21 "算") and the reduced group ("軽減税率":
// CheckBox11 "あり", CheckBox12 "のみ", Edit44, Edit45, Edit46, Button80 "算", Button81 "のみ").

enum class TaxGroup { Standard, Reduced };
// Split: the tax was taken out of the amount with tax; Sum: it was added to amounts without tax
// (style 1 then leaves out "円" for forms that print it themselves).
enum class TaxVariant { Split, Sum };

// Draws the group's amount without tax, rate and tax in the styles its layout keys ask for.
void DrawTaxTexts(Session& session, TaxGroup group, const QString& withoutTax, const QString& rate,
                  const QString& tax, TaxVariant variant);

// The group's texts as the preview chain draws them from the fields' current values, when its
// switch is 1; for the paper editor, which shows each group as one item.
void PlaceTaxTexts(Session& session, TaxGroup group);

// Which of a group's three texts the receipt shows: none unless the group is drawn (its switch
// is exactly 1), then those whose style draws a text in the variant.
struct StatedTaxTexts {
    bool withoutTax = false;
    bool rate = false;
    bool tax = false;
};
StatedTaxTexts TaxTextsStated(const ReceiptElement& layout, TaxGroup group, TaxVariant variant);

// Whether the group's texts state its tax on the receipt: the tax itself, or the amount without
// tax beside the amount with it.
bool TaxTextsStateTax(const ReceiptElement& layout, TaxGroup group, TaxVariant variant);

// The variant the preview chain draws a group with, by the state of "あり" and "のみ".
TaxVariant ChainVariant(const Session& session, TaxGroup group);

// Each runs only while its fields are enabled (see the preview chain); a failure to read a
// field is reported under "入力エラー". The amount with tax is read by ReadAmountDigits, which
// throws AppError beyond 2147483647.
void SplitStandardTax(Session& session);
void SplitReducedTax(Session& session);
void AddTaxAtBothRates(Session& session);

// The three states of the two check boxes, established by their handlers.
void ReducedRateToggled(Session& session);  // "あり"
void ReducedOnlyToggled(Session& session);  // "のみ"

// The developer's comparison of the rounding modes (Button83).
QString RoundingTestText();

void RegisterTaxHandlers(Session& session);
