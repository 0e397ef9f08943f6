/*
 * Keeps one table of the ledger's columns, each pairing a column name with a member pointer into
 * LedgerEntry, a place in the row hash's text and the hash version that first covers it. Building
 * statements, binding values and reading them back go through LedgerColumnList, ColumnValue and
 * SetColumnValue, which visit the member pointer's type to convert between the field and a
 * QVariant. RowHash joins field texts in hash-place order rather than table order, using a
 * HashOrder built once. It reads the row's hash version first to decide which places count. The
 * caller supplies the field texts, so a stored row and an entry in memory hash alike when given
 * the same texts.
 */
#include "ledger/LedgerColumns.h"

#include <QStringList>

#include <algorithm>

namespace {

using E = LedgerEntry;

}  // namespace

// Places 0 to 38 are each used once. hash_version sits at place 33 but is hashed only since
// version 2, so the text of a version-1 row has no place for it.
const std::vector<LedgerColumn>& LedgerColumns() {
    // The places in the hash follow the order the hash versions added the fields in; the
    // previous row's hash comes last, after every field of the row.
    static const std::vector<LedgerColumn> columns{
        {"issue_number", &E::number, 0, 1},
        {"issued_at", &E::issuedAt, 1, 1},
        {"user_name", &E::user, 2, 1},
        {"host_name", &E::host, 3, 1},
        {"action", &E::action, 4, 1},
        {"refers_to", &E::refersTo, 5, 1},
        {"kind", &E::kind, 6, 1},
        {"paper", &E::paper, 7, 1},
        {"layout_file", &E::layoutFile, 8, 1},
        {"layout_sha256", &E::layoutSha256, 9, 1},
        {"output", &E::output, 10, 1},
        {"slip_number", &E::slipNumber, 11, 1},
        {"document_date", &E::documentDate, 12, 1},
        {"counterpart", &E::counterpart, 13, 1},
        {"shipper", &E::shipper, 14, 1},
        {"amount", &E::amount, 15, 1},
        {"standard_rate", &E::standardRate, 16, 1},
        {"standard_net", &E::standardNet, 17, 1},
        {"standard_tax", &E::standardTax, 18, 1},
        {"reduced_rate", &E::reducedRate, 19, 1},
        {"reduced_net", &E::reducedNet, 20, 1},
        {"reduced_tax", &E::reducedTax, 21, 1},
        {"proviso", &E::proviso, 22, 1},
        {"issuer_name", &E::issuerName, 23, 1},
        {"issuer_address", &E::issuerAddress, 24, 1},
        {"issuer_registration", &E::issuerRegistration, 25, 1},
        {"document_lines", &E::documentLines, 26, 1},
        {"pdf_file", &E::pdfFile, 27, 1},
        {"pdf_sha256", &E::pdfSha256, 28, 1},
        {"pdf_page", &E::pdfPage, 29, 1},
        {"reason", &E::reason, 30, 1},
        {"operator_name", &E::operatorName, 31, 1},
        {"receipt_complete", &E::receiptComplete, 32, 1},
        {"previous_hash", &E::previousHash, 38, 1},
        {"row_hash", &E::hash, -1, 1},
        {"order_number", &E::orderNumber, 34, 2},
        {"hash_version", &E::hashVersion, 33, 2},
        {"issuer_phone", &E::issuerPhone, 35, 3},
        {"issuer_fax", &E::issuerFax, 36, 3},
        {"registration_shown", &E::registrationShown, 37, 3},
    };
    return columns;
}

int LedgerColumnNamed(const char* name) {
    const auto& columns = LedgerColumns();
    // A name in no column leaves find_if at end(), so the result equals the number of columns, one
    // past the last valid index.
    return int(std::find_if(columns.begin(), columns.end(), [&](const LedgerColumn& c) { return qstrcmp(c.name, name) == 0; }) -
               columns.begin());
}

int HashVersionColumn() {
    // The lookup runs on the first call only; later calls return the stored index.
    static const int column = LedgerColumnNamed("hash_version");
    return column;
}

QString LedgerColumnList() {
    QStringList names;
    for (const LedgerColumn& column : LedgerColumns()) names << QString::fromLatin1(column.name);
    return names.join(QStringLiteral(", "));
}

namespace {

// Inherits each lambda's call operator, so std::visit picks the one whose parameter matches the
// member pointer's type.
template <typename... Ways>
struct Overloaded : Ways... {
    using Ways::operator()...;
};
// The deduction guide lets a braced list of lambdas build an Overloaded without naming their
// types.
template <typename... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;

}  // namespace

QVariant ColumnValue(const LedgerEntry& e, const LedgerColumn& column) {
    // A null QString binds as "", so a text column is never NULL.
    return std::visit(Overloaded{
                          [&](QString E::*text) { return QVariant((e.*text).isNull() ? QStringLiteral("") : e.*text); },
                          [&](std::optional<qint64> E::*number) {
                              // A missing number becomes a null QVariant of type LongLong, which
                              // binds as NULL.
                              return e.*number ? QVariant(*(e.*number)) : QVariant(QMetaType(QMetaType::LongLong));
                          },
                          [&](qint64 E::*number) { return QVariant(e.*number); },
                          [&](int E::*number) { return QVariant(e.*number); },
                          [&](std::optional<bool> E::*flag) {
                              // Flags are kept as the integers 0 or 1; a missing flag is a null
                              // Int.
                              return e.*flag ? QVariant(int(*(e.*flag))) : QVariant(QMetaType(QMetaType::Int));
                          },
                      },
                      column.field);
}

void SetColumnValue(LedgerEntry& e, const LedgerColumn& column, const QVariant& v) {
    std::visit(Overloaded{
                   [&](QString E::*text) { e.*text = v.toString(); },
                   [&](std::optional<qint64> E::*number) {
                       // A NULL read back gives nullopt again, so a missing number stays distinct
                       // from 0.
                       e.*number = v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
                   },
                   [&](qint64 E::*number) { e.*number = v.toLongLong(); },
                   [&](int E::*number) { e.*number = v.toInt(); },
                   [&](std::optional<bool> E::*flag) {
                       // Any nonzero integer reads back as true.
                       e.*flag = v.isNull() ? std::nullopt : std::optional<bool>(v.toInt() != 0);
                   },
               },
               column.field);
}

QByteArray HashText(const LedgerEntry& e, const LedgerColumn& column) {
    // "-" keeps a missing number or flag apart from 0 and from empty text.
    const QByteArray missing("-");
    return std::visit(Overloaded{
                          [&](QString E::*text) { return (e.*text).toUtf8(); },
                          [&](std::optional<qint64> E::*number) { return e.*number ? QByteArray::number(*(e.*number)) : missing; },
                          [&](qint64 E::*number) { return QByteArray::number(e.*number); },
                          [&](int E::*number) { return QByteArray::number(e.*number); },
                          [&](std::optional<bool> E::*flag) { return e.*flag ? QByteArray::number(int(*(e.*flag))) : missing; },
                      },
                      column.field);
}

namespace {

// The text an empty field of the column holds in the hash: none for text, "-" for a missing
// number or flag.
QByteArrayView EmptyHashText(const LedgerColumn& column) {
    // Only QString fields count "" as empty; every other field type counts "-".
    return std::holds_alternative<QString E::*>(column.field) ? QByteArrayView("") : QByteArrayView("-");
}

struct HashOrder {
    std::vector<int> columns;      // by place in the hash
    std::vector<int> sinceVersion; // the hash version that added each place
};

// Built on first use. For example, place 33 holds 36, the index of hash_version, with
// sinceVersion[33] = 2.
const HashOrder& Order() {
    static const HashOrder order = [] {
        HashOrder o;
        const auto& columns = LedgerColumns();
        for (int i = 0; i < int(columns.size()); ++i) {
            if (columns[i].hashPlace < 0) continue;
            // Growing the vector with -1 lets places arrive out of order: order_number (34) comes
            // before hash_version (33) in the table.
            if (int(o.columns.size()) <= columns[i].hashPlace) o.columns.resize(columns[i].hashPlace + 1, -1);
            o.columns[columns[i].hashPlace] = i;
        }
        for (int column : o.columns) o.sinceVersion.push_back(columns[column].hashedSince);
        return o;
    }();
    return order;
}

}  // namespace

QByteArray RowHash(const std::function<QByteArrayView(int column)>& text, QCryptographicHash& hasher) {
    bool known = false;
    // The version is read first because it decides which places count. A text that is not a whole
    // number, or lies outside 1 to kLedgerHashVersion, gives an empty hash.
    const int version = QByteArrayView(text(HashVersionColumn())).toInt(&known);
    if (!known || version < 1 || version > kLedgerHashVersion) return {};
    const HashOrder& order = Order();
    const auto& columns = LedgerColumns();
    // Fields separated by a unit separator, which no field holds, so that no two rows of
    // different content give the same text. The hash of version 1 has no place for the version.
    hasher.reset();
    bool first = true;
    for (std::size_t place = 0; place < order.columns.size(); ++place) {
        const int column = order.columns[place];
        const QByteArrayView value = text(column);
        // A place newer than the row's version must hold its empty text, or the row gets no hash.
        // The version column is exempt, since a version-1 row still holds "1" there.
        if (order.sinceVersion[place] > version) {
            if (column != HashVersionColumn() && value != EmptyHashText(columns[column])) return {};
            continue;
        }
        // The separator goes only between fields, never before the first.
        if (!first) hasher.addData(QByteArrayView("\x1f", 1));
        hasher.addData(value);
        first = false;
    }
    // The digest of the hasher's own algorithm, in lower-case hex.
    return hasher.result().toHex();
}
