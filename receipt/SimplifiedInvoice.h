#pragma once

#include <QList>
#include <QString>

struct Session;

// A receipt from a registered issuer serves as a simplified qualified invoice (適格簡易請求書)
// only when it carries the issuer's name and registration number, the date, what was sold with
// the reduced-rate items marked, and per rate the total and the tax or the rate. The check looks
// at what the receipt prints: the layout's switches, the fields' enabled state and their texts.

enum class InvoiceItem {
    IssuerName,
    RegistrationNumber,
    Date,
    Proviso,
    ReducedRateMark,  // the proviso names no reduced-rate item while the reduced group holds an amount
    TotalPerRate,
    TaxOrRatePerRate,
};

struct SimplifiedInvoiceCheck {
    bool applies = false;  // "インボイス情報 印字する" is on: the receipt claims to be one
    QList<InvoiceItem> missing;
    bool Complete() const { return applies && missing.isEmpty(); }
};

// From the fields as the last preview left them (the taxes computed, the amount formatted).
SimplifiedInvoiceCheck CheckSimplifiedInvoice(const Session& session);

// "適格簡易請求書の記載事項：日付、但し書き（取引内容）がありません"; empty when the check does
// not apply or nothing is missing.
QString SimplifiedInvoiceNote(const SimplifiedInvoiceCheck& check);

// The proviso as printed: the proviso, and the extra line below it while that is shown; empty
// when the layout prints no proviso.
QString PrintedProviso(const Session& session);

// Whether a text marks reduced-rate items: "※", "★", "☆", "＊", "*" or the word "軽減".
bool MarksReducedRateItems(const QString& text);

// "※軽減": the proviso with the mark "※" at its end (unless it has one) and the legend
// "（※は軽減税率対象）" after it (unless it has it).
QString WithReducedRateLegend(const QString& proviso);

// Whether the paper itself gives "様" after the addressee: printed on the form ("[ATENA-SAMA]"),
// or one of the layout's free texts.
bool FormPrintsHonorific(const Session& session);

// "上様" into the addressee ("上" alone where the form gives "様"), "※軽減" beside the proviso, the note emptied when the invoice is no
// longer printed.
void RegisterSimplifiedInvoiceHandlers(Session& session);
