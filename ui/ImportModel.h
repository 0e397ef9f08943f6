#pragma once

#include "app/OrderImport.h"

#include <QAbstractTableModel>

// The rows of an order list for the review table: one model over the rows, the cells drawn by
// the view, so that lists of thousands of rows scroll at once.
class ImportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Check, Line, Name, Postcode, Address, Items, CashOnDelivery, TimeSlot, Problems, ColumnCount };

    explicit ImportModel(OrderImport& import, QObject* parent = nullptr) : QAbstractTableModel(parent), import_(import) {}

    // After the import has read a file.
    void Reload();
    // After the row changed (printed, edited, refused).
    void RowChanged(int row);
    // Every row not yet printed checked, or none; rows with errors only when the user checks them
    // one by one.
    void CheckAll(bool checked);
    // The rows checked, in the order of the file.
    QList<int> CheckedRows() const;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(import_.Rows().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString Text(int row, int column) const;

    OrderImport& import_;
};
