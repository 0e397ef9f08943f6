#pragma once

#include <QString>

struct Session;

// Notes beside the receipt's inputs on what a careful issuer checks: the revenue stamp beside
// "金額" (StampDutyNote) and the form of the registration number beside "インボイス登録番号"
// (RegistrationNumberNote). They only inform; nothing is refused and nothing printed changes.

struct StampDutyBasis {
    qint64 statedAmount = 0;  // the amount that decides
    bool taxExcluded = false;  // the receipt states its tax, so the amount without it decides
    int duty = 0;              // yen; 0 when no stamp is due
};

// From the fields as the last computation left them: the amount with tax, less the taxes that
// the receipt's tax texts state. Nothing is due when the amount cannot be read.
StampDutyBasis ReceiptStampDutyBasis(const Session& session);

// "収入印紙 200円が必要です", or empty when no stamp is due.
QString StampDutyNotice(const Session& session);

// A plain warning when the registration number is filled, printed and not of its form.
QString RegistrationNumberNote(const QString& number, bool printed);

// Sets both notes; run after every receipt preview.
void ShowReceiptNotes(Session& session);

void RegisterReceiptNoteHandlers(Session& session);
