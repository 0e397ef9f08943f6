#pragma once

#include "ledger/LedgerStore.h"

#include <QByteArray>
#include <QByteArrayView>

// The rows of a ledger in the order of their numbers, read in one snapshot with the numbers and
// hashes the chain starts after and ends at.
class ChainRows {
public:
    virtual ~ChainRows() = default;
    qint64 purgedNumber = 0;  // the last number let go by retention
    QByteArray purgedHash;    // and its hash, which the first row kept links to
    qint64 lastNumber = 0;    // the last number issued
    QByteArray lastHash;
    // Moves to the next row; false after the last.
    virtual bool Next() = 0;
    // The row's field of LedgerColumns()'s `column` as the row's hash takes it; valid until Next.
    virtual QByteArrayView Text(int column) = 0;
};

// The walk along the chain: every row's number, its link to the row before and its hash by its
// own hash version, and the chain's end against the last number issued.
ChainCheck WalkChain(ChainRows& rows);
