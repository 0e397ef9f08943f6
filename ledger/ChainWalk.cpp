#include "ledger/ChainWalk.h"

#include "ledger/LedgerColumns.h"
#include "ledger/Sha256.h"

#include <future>

namespace {

// A stretch of the chain walked on its own: its rows checked among themselves, and where it
// begins and ends, for the stretches around it.
struct Stretch {
    ChainCheck check;
    std::optional<qint64> firstNumber;  // none for a stretch without rows
    QByteArray firstLink;               // the hash its first row links to
    qint64 lastNumber = 0;
    QByteArray lastHash;
};

ChainCheck Broken(ChainCheck check, qint64 number, const QString& why) {
    check.firstBroken = number;
    check.why = why;
    return check;
}

QString Missing(qint64 number) { return QStringLiteral("発行番号 %1 の行がありません").arg(number); }

// Walks `rows` on from the row numbered `start.lastNumber` with the hash `start.lastHash`; a stretch
// that starts nowhere known takes its first row's number and link as they are.
Stretch WalkStretch(ChainRows& rows, std::optional<Stretch> start) {
    static const int numberColumn = LedgerColumnNamed("issue_number");
    static const int previousColumn = LedgerColumnNamed("previous_hash");
    static const int hashColumn = LedgerColumnNamed("row_hash");
    Stretch stretch;
    Sha256 hasher;
    const std::function<QByteArrayView(int)> text = [&](int column) { return rows.Text(column); };
    qint64 expected = start ? start->lastNumber + 1 : 0;
    QByteArray previous = start ? start->lastHash : QByteArray();
    while (rows.Next()) {
        ++stretch.check.rows;
        bool isNumber = false;
        const qint64 number = rows.Text(numberColumn).toLongLong(&isNumber);
        if (!stretch.firstNumber) {
            stretch.firstNumber = number;
            stretch.firstLink = rows.Text(previousColumn).toByteArray();
            if (!start) expected = number, previous = stretch.firstLink;
        }
        if (!isNumber || number != expected) {
            stretch.check = Broken(stretch.check, expected, Missing(expected));
            return stretch;
        }
        if (rows.Text(previousColumn) != previous) {
            stretch.check = Broken(stretch.check, number, QStringLiteral("前の行とのつながりが合いません"));
            return stretch;
        }
        const QByteArrayView hash = rows.Text(hashColumn);
        if (RowHash(text, hasher) != hash) {
            stretch.check = Broken(stretch.check, number, QStringLiteral("行の内容が記録後に変えられています"));
            return stretch;
        }
        previous = hash.toByteArray();
        ++expected;
    }
    stretch.lastNumber = expected - 1;
    stretch.lastHash = previous;
    return stretch;
}

// The chain's end against the last number issued and its hash.
ChainCheck CheckEnd(ChainCheck check, const Stretch& walked, const ChainRows& rows) {
    if (walked.lastNumber != rows.lastNumber || walked.lastHash != rows.lastHash)
        return Broken(check, walked.lastNumber + 1, Missing(walked.lastNumber + 1));
    return check;
}

// Where the walk starts: after the last row let go by retention.
Stretch Anchor(const ChainRows& rows) {
    Stretch anchor;
    anchor.lastNumber = rows.purgedNumber;
    anchor.lastHash = rows.purgedHash;
    return anchor;
}

}  // namespace

ChainCheck WalkChain(ChainRows& rows) {
    const Stretch walked = WalkStretch(rows, Anchor(rows));
    if (walked.check.firstBroken) return walked.check;
    return CheckEnd(walked.check, walked, rows);
}

ChainCheck WalkChainInStretches(std::vector<std::unique_ptr<ChainRows>> stretches) {
    if (stretches.empty()) return {};
    std::vector<std::future<Stretch>> walks;
    for (std::size_t i = 1; i < stretches.size(); ++i)
        walks.push_back(std::async(std::launch::async, [&rows = *stretches[i]] { return WalkStretch(rows, std::nullopt); }));
    std::vector<Stretch> walked{WalkStretch(*stretches.front(), Anchor(*stretches.front()))};
    for (std::future<Stretch>& walk : walks) walked.push_back(walk.get());

    ChainCheck check;
    Stretch reached = Anchor(*stretches.front());
    for (const Stretch& stretch : walked) {
        check.rows += stretch.check.rows;
        if (stretch.firstNumber && stretch.firstNumber != reached.lastNumber + 1)
            return Broken(check, reached.lastNumber + 1, Missing(reached.lastNumber + 1));
        if (stretch.firstNumber && stretch.firstLink != reached.lastHash)
            return Broken(check, *stretch.firstNumber, QStringLiteral("前の行とのつながりが合いません"));
        if (stretch.check.firstBroken) return Broken(check, *stretch.check.firstBroken, stretch.check.why);
        if (stretch.firstNumber) reached = stretch;
    }
    return CheckEnd(check, reached, *stretches.back());
}
