#pragma once

#include "app/Batch.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A folder that shops drop order lists into: each list, once whole, is printed and then moved
// into "done" or "error" inside the folder with a note beside it naming every row not printed.

// The files of the folder in the order they are to be printed: those found at the first look
// first (oldest first), then the later ones in the order they appeared. A file is ready once its
// size and modification time have stayed the same for the settling time, by the clock the caller
// reads (no file system's own clock is trusted); an empty file waits for its content. Hidden files
// (a leading ".", as copying tools name their part files) and folders are left alone.
class WatchedFiles {
public:
    WatchedFiles(const QString& folder, qint64 settleMs) : folder_(folder), settleMs_(settleMs) {}

    // Looks at the folder at `nowMs` of a steady clock; the files ready, in order.
    QStringList Ready(qint64 nowMs);
    // The file was dealt with: forgotten, so that a file of that name dropped later is new.
    void Forget(const QString& path) { files_.remove(path); }
    // The file could not be dealt with now: it waits until `untilMs`, or until it changes.
    void Later(const QString& path, qint64 untilMs);

private:
    struct Seen {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        qint64 sinceMs = 0;    // when this size and time were first seen
        qint64 order = 0;      // first found: the lower, the earlier
        qint64 notBeforeMs = 0;
    };
    QString folder_;
    qint64 settleMs_;
    QHash<QString, Seen> files_;
    qint64 found_ = 0;
};

// Makes the output of one list's slips, named after the list; AppError when it cannot be made.
using ListOutput = std::function<std::unique_ptr<SlipOutput>(const QString& list)>;

// Each list into its own PDF file in `folder`: "<list's name>.pdf", or "<list's name> (2).pdf"
// and so on when that name is taken, so that no PDF written before is replaced.
ListOutput PdfPerList(const QString& folder, bool withScan);

// What became of a list.
struct ListResult {
    enum class Kind {
        Done,     // read to its end, every row printed or issued before: moved into "done"
        Error,    // no list, or some rows not printed: moved into "error"
        Stopped,  // stopped part-way: left in the folder, to go on at the next start
        Waiting,  // its output could not be made: left in the folder, to be tried again
    } kind = Kind::Waiting;
    QString movedTo;    // the list's new path; empty when it could not be moved
    QStringList lines;  // the note's lines
};

// The names for `name` moved into `folder`: the name itself, then "stem (2).ext", ... the first
// that neither it nor its note ("<name>.txt") is taken.
QString FreeName(const QString& folder, const QString& name);

// Prints the lists of a watched folder on a started batch. Rows already issued are passed over
// (the batch is to skip them), so that a list printed part-way before a crash or a stop goes on
// where it ended.
class FolderWatch {
public:
    using Tell = std::function<void(const QString& line)>;
    using StopRequested = std::function<bool()>;

    FolderWatch(Batch& batch, const QString& folder, const OrderOptions& orders, ListOutput output, Tell tell,
                qint64 settleMs = kSettleMs);

    // Prints every list ready at `nowMs` of a steady clock, in order, asking `stop` before each
    // slip. False once it must stop: asked to, or the issue ledger failed (nothing more may be
    // printed unrecorded); the list printed then stays in the folder.
    bool Poll(qint64 nowMs, const StopRequested& stop);
    // Why it stopped after Poll returned false: empty when asked to.
    const QString& Failure() const { return failure_; }

    // Prints one list and files it away (a file that is no list too).
    ListResult PrintList(const QString& path, const StopRequested& stop);

    static constexpr qint64 kSettleMs = 1000;
    static constexpr qint64 kRetryMs = 30000;  // a list whose output could not be made waits so long

private:
    // Moves the list into `subfolder` with its note; the moved path, or empty (told why).
    QString FileAway(const QString& path, const QString& subfolder, const QStringList& note);

    Batch& batch_;
    QString folder_;
    OrderOptions orders_;
    ListOutput output_;
    Tell tell_;
    WatchedFiles files_;
    QString failure_;
};
