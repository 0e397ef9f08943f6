#pragma once

#include "ledger/LedgerStore.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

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

// The same walk over consecutive stretches of the rows, each walked on a thread of its own, then
// each linked to the one before: the first stretch's reader gives where the chain starts, the
// last's where it ends. The stretches may be read at different moments while others record, so
// a break found here is only a reason to walk again in one reading.
ChainCheck WalkChainInStretches(std::vector<std::unique_ptr<ChainRows>> stretches);
