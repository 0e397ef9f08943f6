#include "app/Batch.h"

#include "app/BatchOutputs.h"
#include "app/Handlers.h"
#include "app/LedgerStartUp.h"
#include "app/PaperSelection.h"
#include "app/PostcodeHandlers.h"
#include "orders/RepeatedOrders.h"
#include "app/StartUp.h"
#include "base/AppError.h"
#include "delivery/DeliveryPostcodes.h"
#include "documents/FontList.h"
#include "documents/SavedDocument.h"
#include "layout/PaperList.h"
#include "layout/TimeSlots.h"
#include "ledger/LedgerIssueLog.h"
#include "printing/PrinterJobs.h"
#include "receipt/ReceiptDate.h"
#include "session/PaperImage.h"

#include <QDir>
#include <QFileInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

MessageAnswer CollectingDialogs::Show(const MessageRequest& request) {
    QString text = request.text;
    texts_ << text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    switch (request.buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Cancel;
    }
}

QStringList CollectingDialogs::Take() { return std::exchange(texts_, {}); }

namespace {

const QString kPaperSelector = QStringLiteral("ComboBox3");

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The paper of that name, of `kind` when one is given; -1 when the list has none.
int PaperNamed(const Session& s, const QString& name, const QString& kind) {
    for (int i = 0; i < s.papers.size(); ++i)
        if (s.papers[i].displayName == name && (kind.isEmpty() || s.papers[i].kind == kind)) return i;
    return -1;
}

bool RowGivesSlipNumber(const CsvColumns& columns, const QStringList& row) {
    for (int column = 0; column < columns.fields.size(); ++column) {
        const int field = columns.fields[column];
        if (field >= 0 && CsvFields()[field].caption == QStringLiteral("伝票番号"))
            return !row.value(column).trimmed().isEmpty();
    }
    return false;
}

void ReadPageDocument(Session& s, const QStringList& lines) {
    if (s.CurrentPaperKind == PaperKind::Receipt) ReadReceiptDocument(s, lines);
    else ReadDeliveryDocument(s, lines);
}

}  // namespace

bool IsSlipList(const QString& path) {
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || path.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive))
        return true;
    if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readLine(4096).contains('\t');
}

QString ForEachSlip(const QStringList& paths, const OrderOptions& orders,
                    const std::function<void(const BatchSlip&)>& each) {
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile()) return QStringLiteral("ファイル %1 がありません").arg(Shown(path));
        if (IsSlipList(path)) {
            QString error;
            const std::unique_ptr<OrderReader> reader = OpenOrders(path, orders.format, orders.paper, orders.widths, &error, orders.mappings);
            if (!reader) return Shown(path) + QStringLiteral(": ") + error;
            reader->FillAddressesFrom(orders.fillFrom);
            RepeatedOrders repeated;
            while (std::optional<OrderRow> row = reader->Next()) {
                repeated.Mark(*row);
                each(SlipOfOrder(path, *reader, *row));
            }
        } else {
            DocumentFile file = ReadDocumentFile(path);
            if (!file.refusal.isEmpty()) return file.refusal;
            each({Shown(path), std::move(file.lines), nullptr, {}, {}, {}, {}});
        }
    }
    return {};
}

QVector<BatchSlip> ReadBatchFiles(const QStringList& paths, QString* error) {
    QVector<BatchSlip> slips;
    *error = ForEachSlip(paths, {}, [&](const BatchSlip& slip) { slips << slip; });
    if (!error->isEmpty()) slips.clear();
    return slips;
}

BatchSlip SlipOfOrder(const QString& path, const OrderReader& reader, const OrderRow& row) {
    return {QStringLiteral("%1:%2").arg(Shown(path)).arg(row.line), {}, reader.Columns(), row.values, row.error,
            row.notes, row.reference};
}

SlipWidths SlipWidthsOf(const Session& s) {
    const DeliveryElement& e = s.delivery;
    const double paperWidth = PaperSizeMm(s).width();
    SlipWidths widths;
    if (e.TO_ADDRESS1_H > 0) {
        const double right = e.CONTENT1_X > e.TO_ADDRESS1_X ? e.CONTENT1_X - 10 : paperWidth - 5;
        widths.address = std::max(1, static_cast<int>((right - e.TO_ADDRESS1_X) / e.TO_ADDRESS1_H));
    }
    if (e.CONTENT1_H > 0 && paperWidth > e.CONTENT1_X)
        widths.item = std::max(1, static_cast<int>((paperWidth - e.CONTENT1_X - 4) / e.CONTENT1_H));
    for (const TimeSlot& slot : TimeSlots())
        if (HasTimeSlotMark(e, slot)) widths.timeSlotBoxes << QString::fromUtf8(slot.name);
    return widths;
}

namespace {

// Each page of a run takes and frees the same large buffers (the PDF engine reads every page's
// stream back in pieces to compress it). By default glibc hands such memory back to the system
// at every free and faults it in again at the next page, which costs more than drawing the page:
// a run keeps it for reuse instead.
void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace

Batch::Batch(const BatchSettings& settings)
    : settings_(settings), session_(controls_, dialogs_, window_, QDir(settings.formsFolder).absolutePath() + u'/') {
    KeepFreedMemoryForReuse();
    session_.startUpSettings = settings.settingsFile;
    session_.settingsPath = settings.settingsFile;
    session_.ledgerFile = settings.ledgerFile;
}

bool Batch::Start() {
    if (!QDir::setCurrent(settings_.formsFolder)) {
        dialogs_.Show({{}, QStringLiteral("フォルダ %1 を開けません").arg(Shown(settings_.formsFolder))});
        return false;
    }
    if (!CheckPaperList(dialogs_)) return false;
    controls_.SetItems(QStringLiteral("PageControl1"), {PaperKind::Receipt, PaperKind::Delivery});
    // The page's inputs as the window's form starts them ("数量" 1, "指定なし" checked), which
    // cells left empty and columns a file lacks keep.
    SetFormStartingInputs(controls_);
    RegisterHandlers(session_);
    try {
        if (!RunStartUp(session_)) return false;
    } catch (const AppError& e) {
        ShowFailure(dialogs_, e.message());
        return false;
    }
    // A ledger that cannot be opened has said why: nothing is printed unrecorded.
    if (!LedgerFailure(session_).isEmpty()) return false;
    if (!settings_.fontName.isEmpty()) session_.ReceiptFontName = session_.DeliveryFontName = settings_.fontName;
    startDocuments_[PaperKind::Receipt] = ReceiptDocumentLines(session_);
    startDocuments_[PaperKind::Delivery] = DeliveryDocumentLines(session_, HiddenAmounts::Included);
    return true;
}

bool Batch::LedgerFailed() const {
    const LedgerIssueLog* log = LedgerLog(session_);
    return log && log->Failed();
}

std::optional<SlipWidths> Batch::WidthsOf(const QString& paper) {
    const int index = PaperNamed(session_, paper, PaperKind::Delivery);
    if (index < 0) return std::nullopt;
    paper_ = -1;
    controls_.SetCurrentIndex(kPaperSelector, index);
    SelectPaper(session_);
    dialogs_.Take();
    return SlipWidthsOf(session_);
}

QString Batch::DeliveryPaper() const {
    const int last = session_.LastDeliveryPaper;
    if (last >= 0 && last < session_.papers.size() && session_.papers[last].kind == PaperKind::Delivery)
        return session_.papers[last].displayName;
    for (const PaperEntry& paper : session_.papers)
        if (paper.kind == PaperKind::Delivery) return paper.displayName;
    return {};
}

QString Batch::Face() const {
    return session_.CurrentPaperKind == PaperKind::Receipt ? session_.ReceiptFontName : session_.DeliveryFontName;
}

QString Batch::Refusal(const QString& failure) {
    QStringList texts = dialogs_.Take();
    if (!failure.isEmpty()) texts << failure;
    return texts.join(u' ').replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

QString Batch::SelectPaperOf(const BatchSlip& slip, SlipOutput* output) {
    QString name;
    QString kind;
    if (slip.columns) {
        name = PaperOfRow(*slip.columns, slip.row);
        if (name.isEmpty()) return QStringLiteral("「%1」の欄が空です").arg(kCsvPaperColumn);
    } else {
        name = slip.document.value(0);
        kind = slip.document.value(1);
        if (kind != PaperKind::Receipt && kind != PaperKind::Delivery) return QStringLiteral("このファイルは読み込めません");
    }
    const int paper = PaperNamed(session_, name, kind);
    if (paper < 0) return QStringLiteral("用紙「%1」は用紙リスト(DirList.txt)にありません").arg(name);
    if (paper == paper_) return {};
    // A selection that fails part-way is made again by the next slip on any paper.
    paper_ = -1;
    controls_.SetCurrentIndex(kPaperSelector, paper);
    SelectPaper(session_);
    if (output) output->PaperSelected(session_);
    // Without an output the next print selects the paper again for its own.
    paper_ = output ? paper : -1;
    return {};
}

QString Batch::Fill(const BatchSlip& slip) {
    if (!slip.columns) {
        ReadPageDocument(session_, slip.document);
        return {};
    }
    // Every row starts from the page as the start-up left it, not from the row before.
    QString refusal;
    const QStringList lines = DocumentLinesOfRow(session_, startDocuments_.value(session_.CurrentPaperKind),
                                                 *slip.columns, slip.row, &refusal);
    if (!refusal.isEmpty()) return refusal;
    ReadPageDocument(session_, lines);
    // A receipt without its own number takes the next one not yet issued for its date.
    if (session_.CurrentPaperKind == PaperKind::Receipt && !RowGivesSlipNumber(*slip.columns, slip.row))
        UseFirstFreeSequence(session_);
    return {};
}

void Batch::CheckPostcodes() {
    if (session_.CurrentPaperKind != PaperKind::Delivery) return;
    if (settings_.fillAddress) warnings_ << FillEmptyAddresses(session_);
    warnings_ << DeliveryPostcodeMismatches(session_);
}

QStringList Batch::DocumentOf(const BatchSlip& slip, QString* refusal) {
    dialogs_.Take();
    try {
        *refusal = SelectPaperOf(slip, nullptr);
        if (refusal->isEmpty()) *refusal = Fill(slip);
        *refusal = Refusal(*refusal);
    } catch (const AppError& e) {
        *refusal = Refusal(e.message());
    }
    if (!refusal->isEmpty()) return {};
    return session_.CurrentPaperKind == PaperKind::Receipt ? ReceiptDocumentLines(session_)
                                                          : DeliveryDocumentLines(session_, HiddenAmounts::Included);
}

QString Batch::Print(const BatchSlip& slip, SlipOutput& output) {
    warnings_ = slip.notes;
    if (!slip.refusal.isEmpty()) return slip.refusal;
    // A list run again finds the rows it printed before, numbered or not.
    LedgerIssueLog* log = LedgerLog(session_);
    if (log) {
        log->MatchUnnumbered(slip.columns != nullptr);
        log->ForOrder(slip.orderNumber);
    }
    dialogs_.Take();
    try {
        QString refusal = SelectPaperOf(slip, &output);
        if (refusal.isEmpty()) refusal = Fill(slip);
        refusal = Refusal(refusal);
        if (!refusal.isEmpty()) return refusal;
        CheckPostcodes();

        // The boxes are measured on the preview: its face is the slip's, as a choice in the window makes it.
        UseSlipFace(session_, Face());
        measure_.SetDevice(output.Device(session_));
        measure_.Page().SetFontFace(Face());
        PrintSlipPage(session_, measure_, output.Correction(session_));
        refusal = Refusal({});
        if (!refusal.isEmpty()) return refusal;

        output.Print(session_, Face(), measure_);
        return Refusal({});
    } catch (const AlreadyIssued& e) {
        // The question the log asked goes unanswered: the run says what it found instead.
        dialogs_.Take();
        if (!settings_.skipIssued) return Refusal(log && !log->Declined().isEmpty() ? log->Declined() : e.message());
        warnings_ << QStringLiteral("発行済みのため飛ばしました");
        ++skipped_;
        return {};
    } catch (const AppError& e) {
        return Refusal(e.message());
    }
}
