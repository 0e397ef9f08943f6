#include "receipt/SimplifiedInvoice.h"

#include "receipt/AmountText.h"
#include "receipt/Tax.h"
#include "receipt/TaxHandlers.h"
#include "session/Session.h"

namespace {

const QString kNote = QStringLiteral("InvoiceItemsNote");
const QString kLegend = QStringLiteral("（※は軽減税率対象）");

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

QString Field(const Session& s, const char* name) { return s.controls.Text(QString::fromLatin1(name)); }
bool Enabled(const Session& s, const char* name) { return s.controls.Enabled(QString::fromLatin1(name)); }

bool NonZero(const Session& s, const char* field) {
    const WholeNumber n = ReadWholeNumber(Field(s, field).remove(u','));
    return n.value != 0;
}

// The rate groups the receipt's amount falls into: the standard rate alone without "あり", the
// reduced rate alone with "のみ", else the groups that hold an amount without tax.
QList<TaxGroup> RatesInUse(const Session& s) {
    if (!s.controls.Checked(QStringLiteral("CheckBox11"))) return {TaxGroup::Standard};
    if (s.controls.Checked(QStringLiteral("CheckBox12"))) return {TaxGroup::Reduced};
    QList<TaxGroup> groups;
    if (NonZero(s, "Edit12")) groups << TaxGroup::Standard;
    if (NonZero(s, "Edit45")) groups << TaxGroup::Reduced;
    return groups.isEmpty() ? QList<TaxGroup>{TaxGroup::Standard} : groups;
}

QString Caption(InvoiceItem item) {
    switch (item) {
    case InvoiceItem::IssuerName: return QStringLiteral("発行者名");
    case InvoiceItem::RegistrationNumber: return QStringLiteral("登録番号");
    case InvoiceItem::Date: return QStringLiteral("日付");
    case InvoiceItem::Proviso: return QStringLiteral("但し書き（取引内容）");
    case InvoiceItem::ReducedRateMark: return QStringLiteral("軽減税率対象の印（※）");
    case InvoiceItem::TotalPerRate: return QStringLiteral("税率ごとの合計額");
    case InvoiceItem::TaxOrRatePerRate: return QStringLiteral("税率ごとの消費税額または税率");
    }
    return {};
}

}  // namespace

QString PrintedProviso(const Session& s) {
    if (!Enabled(s, "Edit3")) return {};
    QString text = Field(s, "Edit3");
    if (s.controls.Visible(QStringLiteral("Edit18"))) text += u'\n' + Field(s, "Edit18");
    return text;
}

bool MarksReducedRateItems(const QString& text) {
    for (const char16_t* mark : {u"※", u"★", u"☆", u"＊", u"*", u"軽減"})
        if (text.contains(QString::fromUtf16(mark))) return true;
    return false;
}

SimplifiedInvoiceCheck CheckSimplifiedInvoice(const Session& s) {
    SimplifiedInvoiceCheck check;
    check.applies = s.controls.Checked(QStringLiteral("CheckBox10"));
    if (!check.applies) return check;
    const ReceiptElement& e = s.receipt;
    QList<InvoiceItem>& missing = check.missing;

    // The issuer block prints while the address field is enabled; the name needs its own switch.
    if (!Enabled(s, "Edit8") || !Enabled(s, "Edit9") || Blank(Field(s, "Edit9"))) missing << InvoiceItem::IssuerName;
    if (!Enabled(s, "Edit43") || (e.INVOICENO != 1 && e.INVOICENO != 2) || Blank(Field(s, "Edit43")))
        missing << InvoiceItem::RegistrationNumber;
    if (!Enabled(s, "Edit4") || Blank(Field(s, "Edit4")) || Blank(Field(s, "Edit5")) || Blank(Field(s, "Edit6")))
        missing << InvoiceItem::Date;

    const QList<TaxGroup> rates = RatesInUse(s);
    if (!Enabled(s, "Edit3") || Blank(Field(s, "Edit3")))
        missing << InvoiceItem::Proviso;
    else if (rates.contains(TaxGroup::Reduced) && !MarksReducedRateItems(PrintedProviso(s)))
        missing << InvoiceItem::ReducedRateMark;

    // With one rate the amount printed is its total; with two, each group's amount without tax.
    bool totals = true, taxes = true;
    for (TaxGroup group : rates) {
        const StatedTaxTexts stated = TaxTextsStated(e, group, ChainVariant(s, group));
        totals = totals && (stated.withoutTax || (rates.size() == 1 && Enabled(s, "Edit1")));
        taxes = taxes && (stated.tax || stated.rate);
    }
    if (!totals) missing << InvoiceItem::TotalPerRate;
    if (!taxes) missing << InvoiceItem::TaxOrRatePerRate;
    return check;
}

QString SimplifiedInvoiceNote(const SimplifiedInvoiceCheck& check) {
    if (!check.applies || check.missing.isEmpty()) return {};
    QStringList captions;
    for (InvoiceItem item : check.missing) captions << Caption(item);
    return QStringLiteral("適格簡易請求書の記載事項：%1がありません").arg(captions.join(u'、'));
}

QString WithReducedRateLegend(const QString& proviso) {
    QString text = proviso;
    if (text.contains(kLegend)) return text;
    if (!text.contains(u'※')) text += u'※';
    return text + kLegend;
}

bool FormPrintsHonorific(const Session& s) {
    if (s.receipt.ATENA_SAMA != 0) return true;
    for (const QString& text : s.receipt.TEXT_STR.mid(0, s.counters.LayoutTextCount))
        if (text.trimmed() == QStringLiteral("様")) return true;
    return false;
}

void RegisterSimplifiedInvoiceHandlers(Session& s) {
    Controls& c = s.controls;
    c.OnClicked(QStringLiteral("Button96"), [&s] {
        s.controls.SetText(QStringLiteral("Edit2"), FormPrintsHonorific(s) ? QStringLiteral("上") : QStringLiteral("上様"));
    });
    c.OnClicked(QStringLiteral("Button97"), [&c] {
        c.SetText(QStringLiteral("Edit3"), WithReducedRateLegend(c.Text(QStringLiteral("Edit3"))));
    });
    c.OnToggled(QStringLiteral("CheckBox10"), [&c] {
        if (!c.Checked(QStringLiteral("CheckBox10"))) c.SetText(kNote, QString());
    });
}
