#include "ledger/ChainWalk.h"

#include "ledger/LedgerColumns.h"

ChainCheck WalkChain(ChainRows& rows) {
    static const int numberColumn = LedgerColumnNamed("issue_number");
    static const int previousColumn = LedgerColumnNamed("previous_hash");
    static const int hashColumn = LedgerColumnNamed("row_hash");
    ChainCheck check;
    const auto broken = [&](qint64 number, const QString& why) {
        check.firstBroken = number;
        check.why = why;
        return check;
    };
    QCryptographicHash hasher(QCryptographicHash::Sha256);
    const std::function<QByteArrayView(int)> text = [&](int column) { return rows.Text(column); };
    qint64 expected = rows.purgedNumber + 1;
    QByteArray previous = rows.purgedHash;
    while (rows.Next()) {
        ++check.rows;
        bool isNumber = false;
        const qint64 number = rows.Text(numberColumn).toLongLong(&isNumber);
        if (!isNumber || number != expected) return broken(expected, QStringLiteral("発行番号 %1 の行がありません").arg(expected));
        if (rows.Text(previousColumn) != previous) return broken(number, QStringLiteral("前の行とのつながりが合いません"));
        const QByteArrayView hash = rows.Text(hashColumn);
        if (RowHash(text, hasher) != hash) return broken(number, QStringLiteral("行の内容が記録後に変えられています"));
        previous = hash.toByteArray();
        ++expected;
    }
    if (expected - 1 != rows.lastNumber || previous != rows.lastHash)
        return broken(expected, QStringLiteral("発行番号 %1 以降の行がありません").arg(expected));
    return check;
}
