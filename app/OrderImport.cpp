#include "app/OrderImport.h"

#include "orders/RepeatedOrders.h"
#include "base/AppError.h"
#include "ledger/LedgerEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

bool OrderImport::Load(const QString& path, std::optional<OrderFormat> format, const QString& paper,
                       const SlipWidths& widths, const QString& recordFolder, QString* error,
                       const std::vector<ListMapping>& mappings) {
    const std::unique_ptr<OrderReader> reader = OpenOrders(path, format, paper, widths, error, mappings);
    if (!reader) return false;
    path_ = path;
    recordFolder_ = recordFolder;
    sha256_ = FileSha256(path);
    format_ = reader->Format();
    formatName_ = reader->FormatName();
    columns_ = reader->Columns();
    rows_.clear();
    printedLines_.clear();
    skipped_ = 0;
    QFile record(RecordFile());
    if (record.open(QIODevice::ReadOnly))
        for (const QByteArray& line : record.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) printedLines_ << line.trimmed().toInt();
    reader->FillAddressesFrom(fillFrom_);
    RepeatedOrders repeated;
    while (std::optional<OrderRow> row = reader->Next()) {
        repeated.Mark(*row);
        if (printedLines_.contains(row->line)) {
            ++skipped_;
            continue;
        }
        const bool good = row->error.isEmpty();
        rows_.push_back({std::move(*row), good, false, {}, {}});
    }
    return true;
}

QString OrderImport::RecordFile() const { return recordFolder_ + sha256_ + QStringLiteral(".txt"); }

QString OrderImport::Field(int row, const QString& caption) const {
    const ImportedRow& r = rows_[row];
    if (r.document.isEmpty()) return CellOf(*columns_, r.order.values, caption);
    for (const CsvField& field : CsvFields())
        if (field.caption == caption && field.kind == r.document.value(1)) return r.document.value(field.line - 1);
    return {};
}

BatchSlip OrderImport::SlipOf(int row) const {
    const ImportedRow& r = rows_[row];
    const QString origin = QStringLiteral("%1:%2").arg(QDir::toNativeSeparators(path_)).arg(r.order.line);
    if (!r.document.isEmpty()) return {origin, r.document, nullptr, {}, {}, r.order.notes, r.order.reference};
    return {origin, {}, columns_, r.order.values, r.order.error, r.order.notes, r.order.reference};
}

void OrderImport::TakeEdited(int row, const QStringList& document) {
    ImportedRow& r = rows_[row];
    r.document = document;
    r.order.error.clear();
    r.printProblem.clear();
    r.checked = !r.printed;
}

void OrderImport::MarkPrinted(int row) {
    ImportedRow& r = rows_[row];
    r.printed = true;
    r.checked = false;
    r.printProblem.clear();
    printedLines_ << r.order.line;
    QStringList lines;
    for (int line : printedLines_) lines << QString::number(line);
    QDir().mkpath(recordFolder_);
    QSaveFile file(RecordFile());
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0 || !file.commit())
        throw AppError(QStringLiteral("印刷済みの行の記録 %1 を書き込めません\n(%2)")
                           .arg(QDir::toNativeSeparators(RecordFile()), file.errorString()));
}
