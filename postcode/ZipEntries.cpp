#include "postcode/ZipEntries.h"

#include "base/AppError.h"

#include <QtEndian>

#include <zlib.h>

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfCentral = 0x06054b50;
// Japan Post's files unpack to about 20 MB; anything far larger is not theirs.
constexpr quint32 kLargestEntry = 512u * 1024 * 1024;

quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

[[noreturn]] void Broken(const QString& name) {
    throw AppError(QStringLiteral("%1 は壊れているため読めません").arg(name));
}

QByteArray Inflate(const QByteArray& in, quint32 size, const QString& name) {
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) Broken(name);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != size) Broken(name);
    return out;
}

QDate DosDate(quint16 date) { return QDate(1980 + (date >> 9), (date >> 5) & 15, date & 31); }

}  // namespace

bool LooksLikeZip(const QByteArray& bytes) {
    return bytes.size() >= 4 && U32(bytes, 0) == kLocalHeader;
}

QVector<ZipEntry> ReadZipEntries(const QByteArray& bytes, const QString& name) {
    if (!LooksLikeZip(bytes)) return {};
    qsizetype end = -1;
    for (qsizetype at = bytes.size() - 22; at >= 0 && at >= bytes.size() - 22 - 65535; --at)
        if (U32(bytes, at) == kEndOfCentral) {
            end = at;
            break;
        }
    if (end < 0) Broken(name);
    const int count = U16(bytes, end + 10);
    qsizetype at = U32(bytes, end + 16);
    QVector<ZipEntry> entries;
    for (int i = 0; i < count; ++i) {
        if (at < 0 || at + 46 > end || U32(bytes, at) != kCentralHeader) Broken(name);
        const quint16 method = U16(bytes, at + 10);
        const quint32 crc = U32(bytes, at + 16);
        const quint32 packed = U32(bytes, at + 20);
        const quint32 size = U32(bytes, at + 24);
        const int nameLength = U16(bytes, at + 28);
        const qsizetype local = U32(bytes, at + 42);
        if (at + 46 + nameLength > end) Broken(name);
        ZipEntry entry;
        entry.name = QString::fromLocal8Bit(bytes.mid(at + 46, nameLength));
        entry.date = DosDate(U16(bytes, at + 14));
        at += 46 + nameLength + U16(bytes, at + 30) + U16(bytes, at + 32);
        if (entry.name.endsWith(u'/')) continue;
        if (local + 30 > bytes.size() || U32(bytes, local) != kLocalHeader || size > kLargestEntry) Broken(name);
        const qsizetype data = local + 30 + U16(bytes, local + 26) + U16(bytes, local + 28);
        if (data + qsizetype(packed) > bytes.size()) Broken(name);
        const QByteArray raw = bytes.mid(data, packed);
        if (method == 0 && packed == size) entry.data = raw;
        else if (method == 8) entry.data = Inflate(raw, size, name);
        else Broken(name);
        if (crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), uInt(entry.data.size())) != crc)
            Broken(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}
