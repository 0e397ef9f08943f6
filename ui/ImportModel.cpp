/*
 * Presents the OrderImport's rows as a nine-column table, reading every cell straight from the
 * import on each request instead of keeping copies. Text comes from named CSV fields; only
 * unprinted rows get a check box; rows with an error or print problem are dark red and printed
 * rows are grey. Reload resets the whole view after a new read, while RowChanged and CheckAll
 * signal only the cells that changed.
 */
#include "ui/ImportModel.h"

#include <QBrush>
#include <QColor>

void ImportModel::Reload() {
    // An empty reset is enough because the model keeps no data of its own: rowCount and data read
    // import_ anew afterwards.
    beginResetModel();
    endResetModel();
}

void ImportModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }

void ImportModel::CheckAll(bool checked) {
    // A row ends up checked only if it is unprinted and has neither an order error nor a print
    // problem, so checking all skips those rows; unchecking clears every row.
    for (ImportedRow& r : import_.Rows())
        r.checked = checked && !r.printed && r.order.error.isEmpty() && r.printProblem.isEmpty();
    emit dataChanged(index(0, Check), index(rowCount() - 1, Check));
}

QList<int> ImportModel::CheckedRows() const {
    QList<int> rows;
    for (int row = 0; row < import_.Rows().size(); ++row)
        if (import_.Rows()[row].checked) rows << row;
    return rows;
}

QString ImportModel::Text(int row, int column) const {
    const ImportedRow& r = import_.Rows()[row];
    const auto field = [&](const char* caption) { return import_.Field(row, QString::fromUtf8(caption)); };
    switch (column) {
    case Check: return r.printed ? QStringLiteral("印刷済") : QString();
    case Line: return QString::number(r.order.line);
    case Name: return field("お届け先 氏名");
    case Postcode: return field("お届け先 郵便番号");
    case Address: {
        QStringList lines{field("お届け先 住所 １"), field("お届け先 住所 ２"), field("お届け先 住所 ３")};
        // Empty address parts are dropped before joining, so a missing third line leaves no
        // trailing separator.
        lines.removeAll(QString());
        return lines.join(QStringLiteral(" / "));
    }
    case Items: {
        QStringList items{field("品名 １"), field("品名 ２"), field("品名 ３"), field("品名 ４")};
        items.removeAll(QString());
        return items.join(QStringLiteral(" / "));
    }
    case CashOnDelivery: return field("代引金額");
    case TimeSlot:
        if (!r.order.timeSlot.isEmpty()) return r.order.timeSlot;
        // Without a parsed time slot, a 時間帯指定 field of exactly "1" reads as handwritten; any other
        // value, empty included, reads as none.
        return field("時間帯指定") == QStringLiteral("1") ? QStringLiteral("手書き") : QStringLiteral("指定なし");
    case Problems: {
        QStringList problems;
        if (!r.order.error.isEmpty()) problems << r.order.error;
        if (!r.printProblem.isEmpty()) problems << r.printProblem;
        // The notes come after the error and the print problem.
        problems << r.order.notes;
        return problems.join(QStringLiteral(" ／ "));
    }
    }
    return {};
}

QVariant ImportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= import_.Rows().size()) return {};
    const ImportedRow& r = import_.Rows()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Text(index.row(), index.column());
    case Qt::CheckStateRole:
        // Printed rows give no check state, so the view draws no box for them; this matches flags,
        // which makes only unprinted Check cells checkable.
        if (index.column() == Check && !r.printed) return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // The error colour wins over the printed grey when both apply.
        if (!r.order.error.isEmpty() || !r.printProblem.isEmpty()) return QBrush(QColor(0xB0, 0, 0));
        if (r.printed) return QBrush(Qt::darkGray);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Line || index.column() == CashOnDelivery)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool ImportModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Check || role != Qt::CheckStateRole) return false;
    ImportedRow& r = import_.Rows()[index.row()];
    // A printed row cannot be checked again through the table.
    if (r.printed) return false;
    r.checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ImportModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Check && index.row() < import_.Rows().size() && !import_.Rows()[index.row()].printed)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ImportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t* const kHeaders[ColumnCount] = {u"印刷", u"行", u"お届け先", u"郵便番号", u"住所",
                                                           u"品名", u"代引", u"時間帯", u"問題"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(kHeaders[section]) : QVariant();
}
