#pragma once

#include "ledger/SqlLedger.h"

// "台帳をサーバーへ移行": a shop's ledger file copied into an empty server ledger.
struct MovedToServer {
    qint64 rows = 0;
    int pdfFiles = 0;  // kept PDF files copied into the server's folder
    ChainCheck check;  // the server's chain walked after the copy
};

// Copies the kept PDF files first, then every row as it is (issue numbers, times, hashes), then
// walks the server's chain. The file is only read. AppError when the server's ledger holds any
// row or a file cannot be copied.
MovedToServer MoveToServer(SqlLedger& file, SqlLedger& server);
