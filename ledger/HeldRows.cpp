/*
 * Holds ledger rows for later. The first 4096 stay in a vector, and each later row is written
 * column by column into a temporary file through a QDataStream. Take hands both to a Reader and
 * resets the holder. The Reader returns the memory rows first, then reads the file back in the
 * same column order. Add also keeps the highest sequence seen for each slip-number prefix.
 */
#include "ledger/HeldRows.h"

#include "base/AppError.h"
#include "ledger/LedgerColumns.h"

#include <QDir>

#include <utility>

namespace {

AppError CannotHold() {
    return AppError(QStringLiteral("一時ファイルに書き込めないため、発行台帳に記録できません (フォルダ %1)")
                        .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

// The rows of a usual run (a few megabytes) stay in memory; a longer one goes to the file.
constexpr qsizetype kHeldInMemory = 4096;

}  // namespace

void HeldRows::Add(const LedgerEntry& entry) {
    if (!file_ && inMemory_.size() < kHeldInMemory) {
        inMemory_ << entry;
    } else {
        if (!file_) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open()) throw CannotHold();
            out_.setDevice(file_.get());
            out_.setVersion(QDataStream::Qt_6_4);
        }
        Write(entry);
    }
    ++size_;
    // For "X-17" the prefix is "X-" and 17 is compared with the highest so far. A number without a
    // dash, or one starting with a dash, is not counted.
    const qsizetype dash = entry.slipNumber.indexOf(u'-');
    if (dash > 0) {
        const QString prefix = entry.slipNumber.left(dash + 1);
        highest_[prefix] = std::max(highest_.value(prefix), entry.slipNumber.mid(dash + 1).toInt());
    }
}

void HeldRows::Write(const LedgerEntry& entry) {
    // Every column in the ledger's order, each value with its type and whether it is missing.
    for (const LedgerColumn& column : LedgerColumns()) out_ << ColumnValue(entry, column);
    if (out_.status() != QDataStream::Ok) throw CannotHold();
}

std::unique_ptr<HeldRows::Reader> HeldRows::Take() {
    auto reader = std::make_unique<Reader>(std::exchange(inMemory_, {}), std::move(file_));
    out_.setDevice(nullptr);
    size_ = 0;
    highest_.clear();
    return reader;
}

void HeldRows::Clear() {
    out_.setDevice(nullptr);
    inMemory_.clear();
    file_.reset();
    size_ = 0;
    highest_.clear();
}

HeldRows::Reader::Reader(QVector<LedgerEntry> inMemory, std::unique_ptr<QTemporaryFile> file)
    : inMemory_(std::move(inMemory)), file_(std::move(file)) {
    if (!file_) return;
    // Flushed so that buffered writes reach the file before it is read back from its start.
    if (!file_->flush() || !file_->seek(0)) throw CannotHold();
    in_.setDevice(file_.get());
    in_.setVersion(QDataStream::Qt_6_4);
}

LedgerEntry HeldRows::Reader::Next() {
    // Rows are moved out, so each one can be read only once.
    if (next_ < inMemory_.size()) return std::move(inMemory_[next_++]);
    if (!file_) throw CannotHold();
    LedgerEntry e;
    for (const LedgerColumn& column : LedgerColumns()) {
        QVariant value;
        in_ >> value;
        SetColumnValue(e, column, value);
    }
    if (in_.status() != QDataStream::Ok) throw CannotHold();
    return e;
}
