#pragma once

#include <QString>
#include <QStringList>

struct Session;

// Notes beside the receipt's inputs on what a careful issuer checks: the revenue stamp beside
// "金額" (StampDutyNote), the form of the registration number beside "インボイス登録番号"
// (RegistrationNumberNote) and below it what a simplified invoice lacks (InvoiceItemsNote).
// They only inform; nothing is refused and nothing printed changes.

// "発行者の種別" (ComboBox4), kept with the issuer record: receipts of a doctor, a medical
// corporation, a lawyer, a tax accountant and the like are not of a business and need no stamp.
const QStringList& IssuerKinds();  // "営業", "医師・医療法人・士業など"
// "支払方法" (ComboBox5), kept with the saved receipt: a receipt for a credit-card payment that
// says so needs no stamp.
const QStringList& PaymentMethods();  // "現金", "クレジットカード", "その他"

// Why no stamp is due whatever the amount.
enum class StampExemption {
    None,
    NotBusiness,            // the issuer's receipts are not of a business
    CardPayment,            // a card payment, and the printed proviso says so
    CardPaymentNotStated,   // a card payment that the receipt does not mention: the stamp stays due
};
StampExemption ReceiptStampExemption(const Session& session);

// Whether a text says the money came by credit card ("クレジット", in either width).
bool StatesCardPayment(const QString& text);

// The proviso with "クレジットカード利用" at its end (after a full-width space), unless it has it.
QString WithCardPayment(const QString& proviso);

struct StampDutyBasis {
    qint64 statedAmount = 0;  // the amount that decides
    bool taxExcluded = false;  // the receipt states its tax, so the amount without it decides
    int duty = 0;              // yen by the amount; 0 when the amount calls for no stamp
};

// From the fields as the last computation left them: the amount with tax, less the taxes that
// the receipt's tax texts state. Nothing is due when the amount cannot be read.
StampDutyBasis ReceiptStampDutyBasis(const Session& session);

// "収入印紙 200円が必要です", or empty when no stamp is due (an exempt issuer, a card payment the
// receipt states).
QString StampDutyNotice(const Session& session);

// A plain warning when the registration number is filled, printed and not of its form.
QString RegistrationNumberNote(const QString& number, bool printed);

// Sets the three notes; run after every receipt preview.
void ShowReceiptNotes(Session& session);

void RegisterReceiptNoteHandlers(Session& session);
