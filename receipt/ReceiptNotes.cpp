#include "receipt/ReceiptNotes.h"

#include "base/TextHelpers.h"
#include "receipt/AmountText.h"
#include "receipt/RegistrationNumber.h"
#include "receipt/SimplifiedInvoice.h"
#include "receipt/StampDuty.h"
#include "receipt/Tax.h"
#include "receipt/TaxHandlers.h"
#include "session/Session.h"

namespace {

const QString kStampNote = QStringLiteral("StampDutyNote");
const QString kRegistrationNote = QStringLiteral("RegistrationNumberNote");
const QString kInvoiceNote = QStringLiteral("InvoiceItemsNote");
const QString kIssuerKind = QStringLiteral("ComboBox4");
const QString kPayment = QStringLiteral("ComboBox5");
const QString kCardPayment = QStringLiteral("クレジットカード利用");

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

const QStringList& IssuerKinds() {
    static const QStringList kinds{QStringLiteral("営業"), QStringLiteral("医師・医療法人・士業など")};
    return kinds;
}

const QStringList& PaymentMethods() {
    static const QStringList methods{QStringLiteral("現金"), QStringLiteral("クレジットカード"), QStringLiteral("その他")};
    return methods;
}

bool StatesCardPayment(const QString& text) { return ToHalfWidth(text).contains(ToHalfWidth(QStringLiteral("クレジット"))); }

QString WithCardPayment(const QString& proviso) {
    if (proviso.contains(kCardPayment)) return proviso;
    return proviso.trimmed().isEmpty() ? kCardPayment : proviso + u'　' + kCardPayment;
}

StampExemption ReceiptStampExemption(const Session& s) {
    if (s.controls.CurrentIndex(kIssuerKind) == 1) return StampExemption::NotBusiness;
    if (s.controls.CurrentIndex(kPayment) != 1) return StampExemption::None;
    return StatesCardPayment(PrintedProviso(s)) ? StampExemption::CardPayment : StampExemption::CardPaymentNotStated;
}

StampDutyBasis ReceiptStampDutyBasis(const Session& s) {
    const std::optional<int> amount = TryReadAmountDigits(s.controls.Text(QStringLiteral("Edit1")));
    if (!amount) return {};
    const qint64 tax = StatedTax(s, TaxGroup::Standard, ChainVariant(s, TaxGroup::Standard), QStringLiteral("Edit13")) +
                       StatedTax(s, TaxGroup::Reduced, ChainVariant(s, TaxGroup::Reduced), QStringLiteral("Edit46"));
    StampDutyBasis basis;
    basis.statedAmount = *amount - tax;
    basis.taxExcluded = tax != 0;
    basis.duty = ReceiptStampDuty(basis.statedAmount);
    return basis;
}

QString StampDutyNotice(const Session& s) {
    const int duty = ReceiptStampDutyBasis(s).duty;
    const StampExemption exemption = ReceiptStampExemption(s);
    if (duty <= 0 || exemption == StampExemption::NotBusiness || exemption == StampExemption::CardPayment) return {};
    return StampDutyText(duty) + QStringLiteral("が必要です");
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
    const StampExemption exemption = ReceiptStampExemption(s);
    QString stamp;
    if (basis.duty > 0 && exemption == StampExemption::CardPayment) {
        stamp = QStringLiteral("クレジットカード払いのため印紙不要");
    } else if (basis.duty > 0 && exemption == StampExemption::CardPaymentNotStated) {
        stamp = StampDutyText(basis.duty) + QStringLiteral("（カード払いの記載で不要）");  // short: it stays on one line
    } else if (basis.duty > 0 && exemption == StampExemption::None) {
        stamp = StampDutyText(basis.duty);
        if (basis.taxExcluded) stamp += QStringLiteral(" (税抜 %1円)").arg(FormatGrouped(basis.statedAmount));
    }
    s.controls.SetText(kStampNote, stamp);
    ShowRegistrationNote(s, s.controls.Enabled(QStringLiteral("Edit43")));
    s.controls.SetText(kInvoiceNote, SimplifiedInvoiceNote(CheckSimplifiedInvoice(s)));
}

void RegisterReceiptNoteHandlers(Session& s) {
    Controls& c = s.controls;
    c.SetItems(kIssuerKind, IssuerKinds());
    c.SetCurrentIndex(kIssuerKind, 0);
    c.SetItems(kPayment, PaymentMethods());
    c.SetCurrentIndex(kPayment, 0);
    for (const QString& list : {kIssuerKind, kPayment}) c.OnActivated(list, [&c] { c.SetText(kStampNote, QString()); });
    c.OnClicked(QStringLiteral("Button98"), [&c] {
        c.SetText(QStringLiteral("Edit3"), WithCardPayment(c.Text(QStringLiteral("Edit3"))));
    });
    // The stamp note speaks of the receipt as last previewed: it goes once the amount or a tax changes.
    for (const char* field : {"Edit1", "Edit12", "Edit13", "Edit45", "Edit46"})
        c.OnTextChanged(QString::fromLatin1(field), [&c] { c.SetText(kStampNote, QString()); });
    c.OnTextChanged(QStringLiteral("Edit43"), [&s] { ShowRegistrationNote(s, s.controls.Enabled(QStringLiteral("Edit43"))); });
    // The box's state is what its own handler gives the field, whichever of the two runs first.
    c.OnToggled(QStringLiteral("CheckBox10"), [&s] { ShowRegistrationNote(s, s.controls.Checked(QStringLiteral("CheckBox10"))); });
}
