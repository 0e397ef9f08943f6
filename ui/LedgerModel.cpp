/*
 * Holds two read-only table models over ledger data. LedgerModel shows entries through the ledger
 * CSV's column definitions, limited to the columns marked shown; SummaryModel shows monthly totals
 * through the summary CSV's header and fields. Both replace their data wholesale inside a model
 * reset. Amount cells are right aligned and, when they parse as whole numbers, digit-grouped in
 * the Japanese locale.
 */
#include "ui/LedgerModel.h"

#include "ledger/IssueEntry.h"
#include "ledger/LedgerExport.h"

#include <QColor>
#include <QLocale>

namespace {

// The columns the table shows, by their place in the CSV's fixed columns.
const std::vector<int>& ShownColumns() {
    // Built once on first use and kept, it maps a table column to a CSV column; for example, if
    // CSV columns 0 and 2 are the shown ones, table column 1 is CSV column 2.
    static const std::vector<int> shown = [] {
        std::vector<int> places;
        const auto& columns = LedgerCsvColumns();
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[i].shown != LedgerCsvColumn::Shown::Not) places.push_back(i);
        return places;
    }();
    return shown;
}

const LedgerCsvColumn& ShownColumn(int column) { return LedgerCsvColumns()[ShownColumns()[column]]; }

// Text that is not a whole integer, empty or decimal text included, is shown unchanged; "1234567"
// becomes "1,234,567".
QString Grouped(const QString& number) {
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    return ok ? QLocale(QLocale::Japanese).toString(value) : number;
}

}  // namespace

void LedgerModel::SetRows(QVector<LedgerEntry> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int LedgerModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ShownColumns().size());
}

QVariant LedgerModel::data(const QModelIndex& index, int role) const {
    const LedgerEntry* row = RowAt(index.row());
    if (!row || index.column() >= columnCount()) return {};
    const LedgerCsvColumn& column = ShownColumn(index.column());
    const bool amount = column.shown == LedgerCsvColumn::Shown::Amount;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Void entries are red in every column.
    if (role == Qt::ForegroundRole && row->action == LedgerAction::Void) return QColor(Qt::red);
    if (role != Qt::DisplayRole) return {};
    // The time is kept with its offset for the record, and shown as the clock on the wall reads.
    if (column.shown == LedgerCsvColumn::Shown::Time) return TimeAsShown(row->issuedAt, QTimeZone::systemTimeZone());
    const QString text = column.text(*row);
    return amount ? Grouped(text) : text;
}

QVariant LedgerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // The vertical header numbers rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromUtf8(ShownColumn(section).header);
}

void SummaryModel::SetMonths(QVector<MonthTotals> months) {
    beginResetModel();
    months_ = std::move(months);
    endResetModel();
}

int SummaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(SummaryCsvHeader().size());
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const {
    if (index.row() >= months_.size()) return {};
    // Column 0 is left aligned and shown as it is; every other column is right aligned and
    // grouped.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() > 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // value() gives an empty string for a column the fields list lacks.
    const QString text = SummaryCsvFields(months_[index.row()]).value(index.column());
    return index.column() > 0 ? Grouped(text) : text;
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return SummaryCsvHeader().value(section);
}
