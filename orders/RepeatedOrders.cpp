#include "orders/RepeatedOrders.h"

#include <QCryptographicHash>

void RepeatedOrders::Mark(OrderRow& row) {
    if (!row.reference.isEmpty()) {
        const auto first = numbers_.constFind(row.reference);
        if (first != numbers_.cend()) {
            row.notes << QStringLiteral("注文番号 %1 は %2 行目と同じです（同じ注文の伝票は一枚だけ印刷します）")
                             .arg(row.reference)
                             .arg(*first);
            return;
        }
        numbers_.insert(row.reference, row.line);
    }
    // A unit separator between the cells, which no cell holds, so that different cells never join alike.
    const QByteArray digest =
        QCryptographicHash::hash(row.values.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1);
    const auto first = contents_.constFind(digest);
    if (first != contents_.cend()) {
        row.notes << QStringLiteral("%1 行目と同じ内容です").arg(*first);
        return;
    }
    contents_.insert(digest, row.line);
}
