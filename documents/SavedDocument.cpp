#include "documents/SavedDocument.h"

#include "base/AppError.h"
#include "base/TextFile.h"
#include "base/TextHelpers.h"
#include "delivery/TimeSlotChoice.h"
#include "documents/ChoiceLine.h"
#include "layout/PaperList.h"
#include "receipt/ReceiptDate.h"
#include "session/DataFolder.h"
#include "session/Session.h"

#include <QDir>

#include <initializer_list>

namespace {

const QString kEra = QStringLiteral("CheckBox3");
const QString kReducedRate = QStringLiteral("CheckBox11");  // "あり"
const QString kReducedOnly = QStringLiteral("CheckBox12");  // "のみ"
const QString kShipperPrinted = QStringLiteral("CheckBox5");
const QString kPayment = QStringLiteral("ComboBox5");       // "支払方法", on line 16 unless "現金"

QString Text(const Session& s, const char* field) { return s.controls.Text(QString::fromLatin1(field)); }

// The document ended before a line the reader needs.
struct MissingLine {};

// The lines of a document, numbered from 1 as the format counts them.
class DocumentLines {
public:
    explicit DocumentLines(const QStringList& lines) : lines_(lines) {}
    const QString& Line(int number) const {
        if (number < 1 || number > lines_.size()) throw MissingLine{};
        return lines_[number - 1];
    }
    const QStringList& All() const { return lines_; }

private:
    const QStringList& lines_;
};

// Fields take consecutive lines one by one, so that a short document stops at its first missing
// line with the fields before it set.
void SetFields(Session& s, const DocumentLines& doc, int firstLine, std::initializer_list<const char*> fields) {
    int line = firstLine;
    for (const char* field : fields) s.controls.SetText(QString::fromLatin1(field), doc.Line(line++));
}

void WriteDocument(const QString& path, const QStringList& lines) {
    QString reason;
    if (!WriteCp932Lines(path, lines, &reason))
        throw AppError(QStringLiteral("ファイル %1 に書き込めません\r\n%2").arg(QDir::toNativeSeparators(path), reason));
}

// Readable text has no control characters besides tabs, and nothing the decoder could not read.
bool LooksLikeText(const QStringList& lines) {
    for (const QString& line : lines)
        for (QChar c : line)
            if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ReplacementCharacter) return false;
    return true;
}

void ReadReceiptLines(Session& s, const DocumentLines& doc) {
    Controls& c = s.controls;
    const QString date = doc.Line(3);
    // The date fields are set with the era option off, so that each is checked as the document
    // wrote it; the option is on afterwards when it was before or the date is an era date.
    const bool eraWasOn = c.Checked(kEra);
    c.SetChecked(kEra, false);
    const YearOfDateText year = YearFromDateText(date);
    c.SetChecked(kEra, year.era);
    c.SetText(QStringLiteral("Edit4"), year.year);
    c.SetText(QStringLiteral("Edit5"), MonthFromDateText(date));
    c.SetText(QStringLiteral("Edit6"), DayFromDateText(date));
    if (eraWasOn) c.SetChecked(kEra, true);
    // After the date, whose changes rebuild the slip number.
    SetFields(s, doc, 4, {"Edit7", "Edit16", "Edit2", "Edit1", "Edit3", "Edit18"});
    c.SetChecked(kReducedRate, true);
    c.SetChecked(kReducedOnly, false);
    SetFields(s, doc, 10, {"Edit17", "Edit12", "Edit13", "Edit44", "Edit45", "Edit46"});
    // The tax state is not stored: it follows from which amounts are empty.
    const bool standard = !Text(s, "Edit12").isEmpty() && !Text(s, "Edit13").isEmpty();
    const bool standardEmpty = Text(s, "Edit12").isEmpty() && Text(s, "Edit13").isEmpty();
    const bool reduced = !Text(s, "Edit45").isEmpty() && !Text(s, "Edit46").isEmpty();
    const bool reducedEmpty = Text(s, "Edit45").isEmpty() && Text(s, "Edit46").isEmpty();
    if (standard && reducedEmpty) {
        c.SetChecked(kReducedRate, false);  // its handler puts the sum into the amount
        c.SetChecked(kReducedOnly, false);
    } else if (standardEmpty && reduced) {
        c.SetChecked(kReducedRate, true);
        c.SetChecked(kReducedOnly, true);
    }
    SetChoiceFromLine(c, kPayment, doc.All(), 15);
}

void ReadDeliveryLines(Session& s, const DocumentLines& doc) {
    Controls& c = s.controls;
    const QString shipping = doc.Line(3);
    c.SetText(QStringLiteral("Edit29"), YearFromDateText(shipping).year);
    c.SetText(QStringLiteral("Edit30"), MonthFromDateText(shipping));
    c.SetText(QStringLiteral("Edit31"), DayFromDateText(shipping));
    const QString desired = doc.Line(4);
    c.SetText(QStringLiteral("Edit32"), MonthFromDateText(desired));
    c.SetText(QStringLiteral("Edit33"), DayFromDateText(desired));
    c.SetChecked(kNoTimeSlotBox, doc.Line(5) == QStringLiteral("0"));
    // The slot of the list on line 24 (older documents have none: "指定なし"); a slot clears the box.
    SetChoiceFromLine(c, kTimeSlotList, doc.All(), 23);
    if (ChosenTimeSlot(c)) c.SetChecked(kNoTimeSlotBox, false);
    // Quantity and cash on delivery are filled also while the layout hides them.
    SetFields(s, doc, 6,
              {"Edit19", "Edit21", "Edit22", "Edit23", "Edit24", "Edit20", "Edit25", "Edit26", "Edit27", "Edit28",
               "Edit36", "Edit34"});
    c.SetChecked(kShipperPrinted, doc.Line(18) != QStringLiteral("0"));
    SetFields(s, doc, 19, {"Edit37", "Edit39", "Edit40", "Edit41", "Edit38"});
}

}  // namespace

QString DocumentFolder(const Session& session) { return KeptFolder(session, QStringLiteral("SaveText")); }

QStringList ReceiptDocumentLines(const Session& s) {
    const QString date = Text(s, "Edit4") + u'年' + Text(s, "Edit5") + u'月' + Text(s, "Edit6") + u'日';
    QStringList lines{s.controls.Text(QStringLiteral("ComboBox3")), PaperKind::Receipt,
                      s.controls.Checked(kEra) ? QString(QStringLiteral("令和") + date) : date};
    for (const char* field : {"Edit7", "Edit16", "Edit2", "Edit1", "Edit3", "Edit18", "Edit17", "Edit12", "Edit13",
                              "Edit44", "Edit45", "Edit46"})
        lines << Text(s, field);
    return lines << ChoiceLine(s.controls, kPayment);
}

QStringList DeliveryDocumentLines(const Session& s, HiddenAmounts hidden) {
    const Controls& c = s.controls;
    const auto shown = [&](const char* field) {
        return hidden == HiddenAmounts::Included || c.Visible(QString::fromLatin1(field)) ? Text(s, field) : QString();
    };
    QStringList lines{c.Text(QStringLiteral("ComboBox3")), PaperKind::Delivery,
                      Text(s, "Edit29") + u'年' + Text(s, "Edit30") + u'月' + Text(s, "Edit31") + u'日',
                      Text(s, "Edit32") + u'月' + Text(s, "Edit33") + u'日',
                      c.Checked(kNoTimeSlotBox) ? QStringLiteral("0") : QStringLiteral("1")};
    for (const char* field : {"Edit19", "Edit21", "Edit22", "Edit23", "Edit24", "Edit20", "Edit25", "Edit26", "Edit27",
                              "Edit28"})
        lines << Text(s, field);
    lines << shown("Edit36") << shown("Edit34") << (c.Checked(kShipperPrinted) ? QStringLiteral("1") : QStringLiteral("0"));
    for (const char* field : {"Edit37", "Edit39", "Edit40", "Edit41", "Edit38"}) lines << Text(s, field);
    return lines << ChoiceLine(c, kTimeSlotList);
}

void WriteReceiptDocument(Session& s, const QString& path) {
    WriteDocument(path, ReceiptDocumentLines(s));
    s.ReceiptDocumentPath = path;
}

void WriteDeliveryDocument(Session& s, const QString& path) {
    WriteDocument(path, DeliveryDocumentLines(s));
    s.DeliveryDocumentPath = path;
}

void ReadReceiptDocument(Session& s, const QStringList& lines) {
    try {
        ReadReceiptLines(s, DocumentLines(lines));
    } catch (const MissingLine&) {
        ShowPlainMessage(s.dialogs, QStringLiteral("領収書ファイルの読み込みで例外処理が発生しました"));
    }
}

void ReadDeliveryDocument(Session& s, const QStringList& lines) {
    try {
        ReadDeliveryLines(s, DocumentLines(lines));
    } catch (const MissingLine&) {
        ShowPlainMessage(s.dialogs, QStringLiteral("配送伝票ファイルの読み込みで例外処理が発生しました"));
    }
}

DocumentFile ReadDocumentFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    TextFileLines file = ReadTextLines(path);
    if (!file.readable) return {{}, QStringLiteral("ファイル %1 を読み込めません").arg(shown)};
    if (!LooksLikeText(file.lines))
        return {{}, QStringLiteral("%1 はテキストファイルではないため読み込めません").arg(shown)};
    if (file.lines.size() < 2)
        return {{}, QStringLiteral("%1 には用紙名と用紙タイプの行がないため読み込めません").arg(shown)};
    return {std::move(file.lines), {}};
}
