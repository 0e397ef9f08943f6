#include "postcode/PostcodeData.h"

#include "base/AppError.h"
#include "base/TextFile.h"
#include "postcode/ZipEntries.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace {

// Columns of the two layouts, counted from 0.
constexpr int kAddressColumns = 15;
constexpr int kAddressCode = 2, kAddressPrefecture = 6, kAddressCity = 7, kAddressTown = 8;
constexpr int kBusinessColumns = 13;
constexpr int kBusinessName = 2, kBusinessPrefecture = 3, kBusinessCity = 4, kBusinessTown = 5,
              kBusinessStreet = 6, kBusinessCode = 7;

QString NotJapanPost(const QString& name) {
    return QStringLiteral("%1 は日本郵便の郵便番号データ（utf_ken_all.zip または jigyosyo.zip）ではありません")
        .arg(name);
}

QString Decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return DecodeText(bytes);
}

// The fields of one line: commas between them, each in double quotes or bare, as Japan Post
// writes them (no commas or line breaks inside a field).
QStringList Fields(const QString& line) {
    QStringList fields = line.split(u',');
    for (QString& field : fields)
        if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) field = field.mid(1, field.size() - 2);
    return fields;
}

bool IsCode(const QString& text) {
    if (text.size() != 7) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

qsizetype OpenParens(const QString& text) {
    return text.count(u'（') + text.count(u'(') - text.count(u'）') - text.count(u')');
}

}  // namespace

QString CleanTownField(const QString& town) {
    if (town == QStringLiteral("以下に掲載がない場合") || town.contains(QStringLiteral("の次に番地がくる場合")) ||
        town.endsWith(QStringLiteral("一円")))
        return {};
    QString out;
    int depth = 0;
    for (QChar c : town) {
        if (c == u'（' || c == u'(') ++depth;
        else if (c == u'）' || c == u')') depth = std::max(0, depth - 1);
        else if (depth == 0) out += c;
    }
    return out;
}

PostcodeFile ParsePostcodeCsv(const QByteArray& bytes, const QString& name, const QDate& date) {
    const QStringList lines = SplitLines(Decode(bytes));
    PostcodeFile file;
    file.date = date;
    if (lines.isEmpty()) throw AppError(NotJapanPost(name));
    const qsizetype columns = Fields(lines.first()).size();
    if (columns != kAddressColumns && columns != kBusinessColumns) throw AppError(NotJapanPost(name));
    file.business = columns == kBusinessColumns;
    const int codeColumn = file.business ? kBusinessCode : kAddressCode;
    if (!IsCode(Fields(lines.first()).value(codeColumn))) throw AppError(NotJapanPost(name));

    QString pendingTown;  // a town whose parenthesis the next lines close
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QStringList f = Fields(lines[i]);
        if (f.size() != columns || !IsCode(f[codeColumn]))
            throw AppError(QStringLiteral("%1 の %2 行目が郵便番号データの形になっていません").arg(name).arg(i + 1));
        if (file.business) {
            file.rows.push_back({f[kBusinessCode], f[kBusinessPrefecture], f[kBusinessCity],
                                 f[kBusinessTown] + f[kBusinessStreet], f[kBusinessName].trimmed()});
            continue;
        }
        QString town = f[kAddressTown];
        if (!pendingTown.isEmpty() && file.rows.last().code == f[kAddressCode]) {
            town = pendingTown + town;
            file.rows.removeLast();
        }
        pendingTown = OpenParens(town) > 0 ? town : QString();
        file.rows.push_back({f[kAddressCode], f[kAddressPrefecture], f[kAddressCity], town, {}});
    }
    if (!file.business)
        for (PostcodeRow& row : file.rows) row.town = CleanTownField(row.town);
    return file;
}

PostcodeFile ReadPostcodeFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1 を開けません（%2）").arg(name, in.errorString()));
    const QByteArray bytes = in.readAll();
    if (!LooksLikeZip(bytes)) return ParsePostcodeCsv(bytes, name, QFileInfo(path).lastModified().date());
    PostcodeFile merged;
    bool found = false;
    for (const ZipEntry& entry : ReadZipEntries(bytes, name)) {
        if (!entry.name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) continue;
        PostcodeFile file = ParsePostcodeCsv(entry.data, entry.name, entry.date);
        if (found && file.business != merged.business) throw AppError(NotJapanPost(name));
        merged.business = file.business;
        merged.date = std::max(merged.date, file.date);
        merged.rows += std::move(file.rows);
        found = true;
    }
    if (!found) throw AppError(NotJapanPost(name));
    return merged;
}
