#pragma once

#include "app/Batch.h"
#include "orders/ListMapping.h"
#include "orders/OrderLists.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

// An order list taken into the window ("CSV取込…"): its rows, which to print, which are printed.
// The rows of a file already printed from the same file (the same content) are kept in a record
// beside the saved documents, so that printing the file again offers only the rows not yet printed.

struct ImportedRow {
    OrderRow order;
    bool checked = false;      // to be printed; rows with errors start unchecked
    bool printed = false;
    QString printProblem;      // why the last print refused the slip
    QStringList document;      // the slip as edited on the page; empty: the row as read
};

class OrderImport {
public:
    // Reads the whole list (it is shown as a table); rows this file has printed before are left
    // out and counted in Skipped(). False with the reason in *error when the file cannot be read.
    // Rows that repeat an earlier row of the file (its order number or its whole slip) are noted.
    // A header one of the saved `mappings` was made for is read by it (see OpenOrders).
    bool Load(const QString& path, std::optional<OrderFormat> format, const QString& paper, const SlipWidths& widths,
              const QString& recordFolder, QString* error, const std::vector<ListMapping>& mappings = {});
    // The rows read next have their empty addresses filled from their postcodes; null: not.
    void FillAddressesFrom(std::shared_ptr<const PostcodeIndex> postcodes) { fillFrom_ = std::move(postcodes); }

    const QString& Path() const { return path_; }
    OrderFormat Format() const { return format_; }
    const QString& FormatName() const { return formatName_; }
    int Skipped() const { return skipped_; }
    QVector<ImportedRow>& Rows() { return rows_; }
    const QVector<ImportedRow>& Rows() const { return rows_; }

    // The row's field under a caption of the caption CSV, as it will be printed.
    QString Field(int row, const QString& caption) const;
    // The slip of the row for the batch: the edited document when there is one.
    BatchSlip SlipOf(int row) const;
    // The row takes the page's document as edited; its errors are taken as mended.
    void TakeEdited(int row, const QStringList& document);

    // The row printed: kept in the record at once (a complete write), so that a run stopped
    // half-way leaves the rest to print. AppError when the record cannot be written.
    void MarkPrinted(int row);

private:
    QString RecordFile() const;

    QString path_;
    QString recordFolder_;
    QString sha256_;
    OrderFormat format_ = OrderFormat::Captions;
    QString formatName_;
    std::shared_ptr<const CsvColumns> columns_;
    std::shared_ptr<const PostcodeIndex> fillFrom_;
    QVector<ImportedRow> rows_;
    QList<int> printedLines_;  // of this file, from the record and this session
    int skipped_ = 0;
};
