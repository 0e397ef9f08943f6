#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

// The files inside a zip archive, as Japan Post packs its postcode data: stored or deflated
// entries, each checked against its CRC. A file that is no zip archive gives no entries; a
// broken one throws AppError naming the archive.
struct ZipEntry {
    QString name;
    QDate date;  // the entry's modification date
    QByteArray data;
};

bool LooksLikeZip(const QByteArray& bytes);
QVector<ZipEntry> ReadZipEntries(const QByteArray& bytes, const QString& shownName);
