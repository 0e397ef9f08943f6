#pragma once

#include "ledger/LedgerEntry.h"

#include <QString>

// The ledger of a busy shop after seven years, for the benchmarks.
constexpr int kBigLedgerRows = 1000000;

// The generated row `i`: a receipt or (every fourth) a delivery slip of one of ten years, with a
// saved document's fifteen lines.
LedgerEntry Generated(int i);

// A ledger file of `rows` generated rows with a valid chain, recorded by the ledger's own code in
// one transaction; its indexes are made after the rows, which is far quicker than keeping them
// up row by row.
void MakeLedger(const QString& file, int rows);
