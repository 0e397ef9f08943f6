#pragma once

#include "ledger/LedgerStore.h"

#include <QAbstractTableModel>
#include <QVector>

// The rows of a ledger search for a table view: one model, the cells drawn by the view.
class LedgerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(QVector<LedgerEntry> rows);
    const QVector<LedgerEntry>& Rows() const { return rows_; }
    const LedgerEntry* RowAt(int row) const { return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<LedgerEntry> rows_;
};

// The monthly totals as a table.
class SummaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetMonths(QVector<MonthTotals> months);
    const QVector<MonthTotals>& Months() const { return months_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(months_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<MonthTotals> months_;
};
