#include "app/FolderWatch.h"

#include "app/BatchLoop.h"
#include "app/BatchOutputs.h"
#include "base/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

QStringList WatchedFiles::Ready(qint64 nowMs) {
    // Oldest first (then by name: times often tie), so that files found in one look are printed
    // in the order they came.
    QFileInfoList entries = QDir(folder_).entryInfoList(QDir::Files, QDir::Name);
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    QSet<QString> present;
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        present.insert(path);
        const qint64 size = entry.size();
        const qint64 modified = entry.lastModified().toMSecsSinceEpoch();
        auto seen = files_.find(path);
        if (seen == files_.end()) {
            files_.insert(path, {size, modified, nowMs, found_++, 0});
        } else if (seen->size != size || seen->modifiedMs != modified) {
            seen->size = size;
            seen->modifiedMs = modified;
            seen->sinceMs = nowMs;
            seen->notBeforeMs = 0;
        }
    }
    QVector<std::pair<qint64, QString>> ready;
    for (auto seen = files_.begin(); seen != files_.end();) {
        if (!present.contains(seen.key())) {
            seen = files_.erase(seen);
            continue;
        }
        if (seen->size > 0 && nowMs - seen->sinceMs >= settleMs_ && nowMs >= seen->notBeforeMs)
            ready.append({seen->order, seen.key()});
        ++seen;
    }
    std::sort(ready.begin(), ready.end());
    QStringList paths;
    for (const auto& [order, path] : ready) paths << path;
    return paths;
}

void WatchedFiles::Later(const QString& path, qint64 untilMs) {
    if (auto seen = files_.find(path); seen != files_.end()) seen->notBeforeMs = untilMs;
}

QString FreeName(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? name : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!dir.exists(candidate) && !dir.exists(candidate + QStringLiteral(".txt"))) return candidate;
    }
}

ListOutput PdfPerList(const QString& folder, bool withScan) {
    return [folder, withScan](const QString& list) -> std::unique_ptr<SlipOutput> {
        if (!QDir().mkpath(folder))
            throw AppError(QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(folder)));
        const QString name = FreeName(folder, QFileInfo(list).completeBaseName() + QStringLiteral(".pdf"));
        return std::make_unique<PdfSlips>(QDir(folder).filePath(name), withScan);
    };
}

namespace {

const QString kDone = QStringLiteral("done");
const QString kError = QStringLiteral("error");

// A message on one line, as the note and the log keep it.
QString OneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

// The note in UTF-8 with a byte-order mark and CR LF, as the program's other text files for
// users, so that an editor on any system opens it.
bool WriteNote(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("\xEF\xBB\xBF");
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

}  // namespace

FolderWatch::FolderWatch(Batch& batch, const QString& folder, const OrderOptions& orders, ListOutput output, Tell tell,
                         qint64 settleMs)
    : batch_(batch),
      folder_(QDir(folder).absolutePath()),
      orders_(orders),
      output_(std::move(output)),
      tell_(std::move(tell)),
      files_(folder_, settleMs) {}

bool FolderWatch::Poll(qint64 nowMs, const StopRequested& stop) {
    for (const QString& path : files_.Ready(nowMs)) {
        if (stop()) return false;
        ListResult result;
        try {
            result = PrintList(path, stop);
        } catch (const std::exception& e) {
            // Whatever went wrong with this file, the watch goes on with the next.
            const QString line = QFileInfo(path).fileName() + QStringLiteral(": ") + OneLine(QString::fromLocal8Bit(e.what()));
            tell_(line);
            result.kind = ListResult::Kind::Error;
            result.movedTo = FileAway(path, kError, {line});
        }
        if (result.kind == ListResult::Kind::Stopped) return false;
        if (result.movedTo.isEmpty()) files_.Later(path, nowMs + kRetryMs);
        else files_.Forget(path);
    }
    return true;
}

ListResult FolderWatch::PrintList(const QString& path, const StopRequested& stop) {
    const QString name = QFileInfo(path).fileName();
    const QString shown = QDir::toNativeSeparators(path);
    // Messages name the file as the note beside it does, by its name alone.
    const auto local = [&](const QString& text) { return OneLine(QString(text).replace(shown, name)); };
    ListResult result;
    const auto fileAway = [&](ListResult::Kind kind) {
        for (const QString& line : result.lines) tell_(line);
        result.kind = kind;
        result.movedTo = FileAway(path, kind == ListResult::Kind::Done ? kDone : kError, result.lines);
        if (!result.movedTo.isEmpty())
            tell_(QStringLiteral("%1 → %2").arg(name, QDir(folder_).relativeFilePath(result.movedTo)));
        return result;
    };
    if (!IsSlipList(path)) {
        result.lines << name + QStringLiteral(": 注文リストではないため印刷しませんでした（名前が .csv か .tsv で終わるファイル、"
                                             "または 1 行目にタブのある .txt ファイルを印刷します）");
        return fileAway(ListResult::Kind::Error);
    }
    // A first pass reads the whole file, so that a file that is no list prints nothing.
    int count = 0;
    QString error = ForEachSlip({path}, orders_, [&](const BatchSlip&) { ++count; });
    if (!error.isEmpty()) {
        result.lines << name + QStringLiteral(": 注文リストとして読めないため印刷しませんでした") << local(error);
        return fileAway(ListResult::Kind::Error);
    }
    std::unique_ptr<SlipOutput> output;
    try {
        output = output_(path);
    } catch (const AppError& e) {
        tell_(name + QStringLiteral(": ") + OneLine(e.message()));
        result.kind = ListResult::Kind::Waiting;
        return result;
    }

    tell_(name + QStringLiteral(": %1 件を印刷します").arg(count));
    batch_.ForgetPaper();
    QStringList notPrinted;
    QStringList notes;  // on rows printed
    BatchLoop loop(batch_, *output, [&](const BatchSlip& slip, const SlipOutcome& outcome) {
        const QString origin = local(slip.origin) + QStringLiteral(": ");
        switch (outcome.kind) {
        case SlipOutcome::Kind::Refused:
            notPrinted << origin + local(outcome.refusal);
            break;
        case SlipOutcome::Kind::Skipped:
            notPrinted << origin + QStringLiteral("発行済みのため飛ばしました");
            break;
        case SlipOutcome::Kind::Printed:
            for (const QString& warning : outcome.warnings) notes << origin + local(warning);
            break;
        }
    }, stop);
    error = ForEachSlip({path}, orders_, [&](const BatchSlip& slip) { loop.Print(slip); });
    if (!loop.LedgerStop().isEmpty())
        failure_ = QStringLiteral("発行台帳に記録できなくなったため止めました。%1 から後の伝票は印刷していません。"
                                  "%2 は監視フォルダに残り、次の起動で続きから印刷します。")
                       .arg(local(loop.LedgerStop()), name);
    // The file changed since the first pass: the rest of it is not read.
    if (!error.isEmpty()) notPrinted << local(error);
    int printed = loop.Printed();
    if (printed > 0) {
        loop.Finish();
        if (!loop.FinishFailure().isEmpty()) {
            notPrinted << name + QStringLiteral(": ") + local(loop.FinishFailure());
            printed = 0;
            if (loop.LedgerFailed() && failure_.isEmpty()) failure_ = local(loop.FinishFailure());
        }
    }
    const bool stopped = loop.Stopped();
    const QString summary = name + QStringLiteral(": %1 件中 %2 件を印刷しました").arg(count).arg(printed);
    if (stopped || !failure_.isEmpty()) {
        for (const QString& line : notPrinted) tell_(line);
        tell_(summary + QStringLiteral("。止めたため、残りは次の起動で印刷します"));
        result.kind = ListResult::Kind::Stopped;
        return result;
    }
    result.lines << summary;
    if (!notPrinted.isEmpty()) result.lines << QStringLiteral("印刷しなかった行：") << notPrinted;
    if (!notes.isEmpty()) result.lines << QStringLiteral("印刷した行の注意：") << notes;
    const bool refused = std::any_of(notPrinted.begin(), notPrinted.end(), [](const QString& line) {
        return !line.endsWith(QStringLiteral("発行済みのため飛ばしました"));
    });
    return fileAway(refused ? ListResult::Kind::Error : ListResult::Kind::Done);
}

QString FolderWatch::FileAway(const QString& path, const QString& subfolder, const QStringList& note) {
    const QString folder = QDir(folder_).filePath(subfolder);
    const QString name = QFileInfo(path).fileName();
    if (!QDir().mkpath(folder)) {
        tell_(QStringLiteral("フォルダ %1 を作成できないため、%2 を移せません").arg(QDir::toNativeSeparators(folder), name));
        return {};
    }
    // A name another file takes between the look and the move is passed over: rename never
    // replaces a file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString moved = QDir(folder).filePath(FreeName(folder, name));
        const QString notePath = moved + QStringLiteral(".txt");
        if (!WriteNote(notePath, note)) {
            tell_(QStringLiteral("%1 を書き込めないため、%2 を移せません").arg(QDir::toNativeSeparators(notePath), name));
            return {};
        }
        QFile list(path);
        if (list.rename(moved)) return moved;
        QFile::remove(notePath);
        if (!QFile::exists(moved)) {
            tell_(QStringLiteral("%1 を %2 へ移せません（%3）").arg(name, QDir::toNativeSeparators(folder), list.errorString()));
            return {};
        }
    }
    return {};
}
