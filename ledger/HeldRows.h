#pragma once

#include "ledger/LedgerEntry.h"

#include <QDataStream>
#include <QHash>
#include <QTemporaryFile>
#include <QVector>

#include <memory>

// The rows of slips waiting for their PDF file to be complete: those of a usual run in memory,
// the rest in a temporary file, so that a batch of any number of slips takes the same memory.
class HeldRows {
public:
    // AppError when the temporary file cannot be written.
    void Add(const LedgerEntry& entry);
    qint64 Size() const { return size_; }
    // The highest receipt sequence held for the slip numbers beginning with `prefix` ("yymmdd-").
    int HighestSequence(const QString& prefix) const { return highest_.value(prefix); }
    // A reader of the held rows in the order added; the rows are then no longer held.
    // AppError when the temporary file cannot be read back.
    class Reader;
    std::unique_ptr<Reader> Take();
    // The held rows are dropped, as when their file could not be written.
    void Clear();

private:
    void Write(const LedgerEntry& entry);

    QVector<LedgerEntry> inMemory_;  // the first rows, in the order added
    std::unique_ptr<QTemporaryFile> file_;  // the rest
    QDataStream out_;
    qint64 size_ = 0;
    QHash<QString, int> highest_;
};

class HeldRows::Reader {
public:
    Reader(QVector<LedgerEntry> inMemory, std::unique_ptr<QTemporaryFile> file);
    // The next row; AppError when the file ends early or is damaged.
    LedgerEntry Next();

private:
    QVector<LedgerEntry> inMemory_;
    qsizetype next_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    QDataStream in_;
};
