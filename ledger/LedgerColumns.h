#pragma once

#include "ledger/LedgerEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

// The ledger's columns, in the order of the table in the file. Everything that names, writes,
// reads, holds or hashes a row's fields takes them from this one list.
struct LedgerColumn {
    const char* name;
    // The row's field: text, an issue number or a count that may be missing, a plain whole number,
    // a flag that may be missing.
    std::variant<QString LedgerEntry::*, std::optional<qint64> LedgerEntry::*, qint64 LedgerEntry::*,
                 int LedgerEntry::*, std::optional<bool> LedgerEntry::*>
        field;
    // Its place in the text of the row's hash; -1 for the hash itself.
    int hashPlace;
    // The first hash version whose rows' hashes cover it: on the rows of an earlier version it
    // must be empty.
    int hashedSince;
};

const std::vector<LedgerColumn>& LedgerColumns();
// The place in LedgerColumns() of the column `name`.
int LedgerColumnNamed(const char* name);
// The column of the hash version, which tells which fields a row's hash covers.
int HashVersionColumn();

// "issue_number, issued_at, ...": every column, for a statement.
QString LedgerColumnList();

// A field's value as a statement binds it (an empty text as one, never as NULL) and as a read
// gives it back.
QVariant ColumnValue(const LedgerEntry& entry, const LedgerColumn& column);
void SetColumnValue(LedgerEntry& entry, const LedgerColumn& column, const QVariant& value);

// A field as the row's hash takes it: numbers in decimal, flags as 0 or 1, a missing number or
// flag as "-", text in UTF-8.
QByteArray HashText(const LedgerEntry& entry, const LedgerColumn& column);

// The hash of a row whose field texts (as HashText gives them) `text` hands out by the column's
// place in LedgerColumns(), `hasher` reused from row to row; empty for a version this program
// does not know or a row holding a field its version lacks, which then matches no hash.
QByteArray RowHash(const std::function<QByteArrayView(int column)>& text, QCryptographicHash& hasher);
