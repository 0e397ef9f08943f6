#include "receipt/ReceiptNotes.h"

#include "base/TextHelpers.h"
#include "receipt/AmountText.h"
#include "receipt/RegistrationNumber.h"
#include "receipt/StampDuty.h"
#include "receipt/Tax.h"
#include "receipt/TaxHandlers.h"
#include "session/Session.h"

namespace {

const QString kStampNote = QStringLiteral("StampDutyNote");
const QString kRegistrationNote = QStringLiteral("RegistrationNumberNote");

// The tax a group states on the receipt; 0 when its texts do not show it.
qint64 StatedTax(const Session& s, TaxGroup group, TaxVariant variant, const QString& taxField) {
    if (!TaxTextsStateTax(s.receipt, group, variant)) return 0;
    const WholeNumber tax = ReadWholeNumber(QString(s.controls.Text(taxField)).remove(u','));
    return tax.ok ? tax.value : 0;
}

QString StampDutyText(int duty) { return QStringLiteral("収入印紙 %1円").arg(FormatGrouped(duty)); }

void ShowRegistrationNote(Session& s, bool printed) {
    s.controls.SetText(kRegistrationNote, RegistrationNumberNote(s.controls.Text(QStringLiteral("Edit43")), printed));
}

}  // namespace

StampDutyBasis ReceiptStampDutyBasis(const Session& s) {
    const std::optional<int> amount = TryReadAmountDigits(s.controls.Text(QStringLiteral("Edit1")));
    if (!amount) return {};
    // The variants the chain drew with: "あり" adds tax to both groups, "のみ" splits the reduced one.
    const bool bothRates = s.controls.Checked(QStringLiteral("CheckBox11"));
    const bool reducedOnly = s.controls.Checked(QStringLiteral("CheckBox12"));
    const qint64 tax =
        StatedTax(s, TaxGroup::Standard, bothRates ? TaxVariant::Sum : TaxVariant::Split, QStringLiteral("Edit13")) +
        StatedTax(s, TaxGroup::Reduced, bothRates && reducedOnly ? TaxVariant::Split : TaxVariant::Sum, QStringLiteral("Edit46"));
    StampDutyBasis basis;
    basis.statedAmount = *amount - tax;
    basis.taxExcluded = tax != 0;
    basis.duty = ReceiptStampDuty(basis.statedAmount);
    return basis;
}

QString StampDutyNotice(const Session& s) {
    const int duty = ReceiptStampDutyBasis(s).duty;
    return duty > 0 ? StampDutyText(duty) + QStringLiteral("が必要です") : QString();
}

QString RegistrationNumberNote(const QString& number, bool printed) {
    if (!printed || ToHalfWidth(number).isEmpty()) return {};
    switch (CheckRegistrationNumber(number)) {
    case RegistrationNumberForm::Valid:
        return {};
    case RegistrationNumberForm::NotTAndThirteenDigits:
        return QStringLiteral("要確認：「T」と13桁の数字ではありません");
    case RegistrationNumberForm::CheckDigitMismatch:
        return QStringLiteral("要確認：チェックデジットが合いません");
    }
    return {};
}

void ShowReceiptNotes(Session& s) {
    const StampDutyBasis basis = ReceiptStampDutyBasis(s);
    QString stamp;
    if (basis.duty > 0) {
        stamp = StampDutyText(basis.duty);
        if (basis.taxExcluded) stamp += QStringLiteral(" (税抜 %1円)").arg(FormatGrouped(basis.statedAmount));
    }
    s.controls.SetText(kStampNote, stamp);
    ShowRegistrationNote(s, s.controls.Enabled(QStringLiteral("Edit43")));
}

void RegisterReceiptNoteHandlers(Session& s) {
    Controls& c = s.controls;
    // The stamp note speaks of the receipt as last previewed: it goes once the amount or a tax changes.
    for (const char* field : {"Edit1", "Edit12", "Edit13", "Edit45", "Edit46"})
        c.OnTextChanged(QString::fromLatin1(field), [&c] { c.SetText(kStampNote, QString()); });
    c.OnTextChanged(QStringLiteral("Edit43"), [&s] { ShowRegistrationNote(s, s.controls.Enabled(QStringLiteral("Edit43"))); });
    // The box's state is what its own handler gives the field, whichever of the two runs first.
    c.OnToggled(QStringLiteral("CheckBox10"), [&s] { ShowRegistrationNote(s, s.controls.Checked(QStringLiteral("CheckBox10"))); });
}
