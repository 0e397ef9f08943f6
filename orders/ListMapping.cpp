/*
 * Keeps each list mapping as its own ini-style text file, named after the mapping, in a folder,
 * and reads the folder's files back. The header row the mapping was made for goes under 見出し with
 * keys numbered from 1, and each picked field goes under 項目 with its columns joined by tabs.
 * ReadListMappings returns the mappings in file-name order and passes over files without a header
 * or without the fields a slip needs. MappingForHeader then compares a list's header row with
 * those mappings, and MappingNamed finds one by its exact name.
 */
#include "orders/ListMapping.h"

#include "base/AppError.h"
#include "base/IniFile.h"
#include "base/TextHelpers.h"
#include "documents/CsvRecords.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString kHeader = QStringLiteral("見出し");
const QString kFields = QStringLiteral("項目");

// ReadListMappings takes the name back as the file's complete base name, so a name saved here is
// the name read back.
QString FileOf(const QString& folder, const QString& name) { return QDir(folder).filePath(name + QStringLiteral(".txt")); }

}  // namespace

const QStringList& MappedFields() {
    // This order is the order in which fields are written to the file and looked for when reading
    // it; the list is built on the first call.
    static const QStringList fields{kMappedPostcode, kMappedAddress1, kMappedAddress2, kMappedAddress3,
                                    kMappedName,     kMappedPhone,    kMappedItem,     kMappedQuantity,
                                    kMappedCash,     kMappedDate,     kMappedTimeSlot, kMappedOrderNumber};
    return fields;
}

// Only the postcode, the first address line and the name are required, and they are reported in
// this order: with no postcode and no name picked, the message names 「郵便番号」「氏名」.
QString ListMapping::Incomplete() const {
    QStringList missing;
    for (const QString& field : {kMappedPostcode, kMappedAddress1, kMappedName})
        if (Column(field).isEmpty()) missing << field;
    if (missing.isEmpty()) return {};
    return QStringLiteral("「%1」の列を選んでください").arg(missing.join(QStringLiteral("」「")));
}

QString MappingNameProblem(const QString& name) {
    // Refuses backslash, slash, colon, asterisk, question mark, double quote, angle brackets, the
    // pipe and the control characters U+0000 to U+001F.
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    if (name.trimmed().isEmpty()) return QStringLiteral("対応付けの名前を入れてください");
    // Leading or trailing white space is refused rather than trimmed, so that the file's base name
    // equals the name exactly.
    if (name != name.trimmed() || name.startsWith(u'.') || name.contains(refused))
        return QStringLiteral("対応付けの名前「%1」には使えない文字があります（\\ / : * ? \" < > | と先頭の . は使えません）").arg(name);
    // The limit counts UTF-16 code units, not characters as shown.
    if (name.size() > 60) return QStringLiteral("対応付けの名前は 60 文字までにしてください");
    return {};
}

void SaveListMapping(const QString& folder, const ListMapping& mapping) {
    const QString problem = MappingNameProblem(mapping.name);
    if (!problem.isEmpty()) throw AppError(problem);
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("フォルダ %1 を作成できないため、対応付けを保存できません").arg(QDir::toNativeSeparators(folder)));
    IniFile file;
    // Keys are numbered from 1 in column order, because reading stops at the first missing number.
    for (int i = 0; i < mapping.header.size(); ++i) file.SetValue(kHeader, QString::number(i + 1), mapping.header[i]);
    for (const QString& field : MappedFields())
        if (!mapping.Columns(field).isEmpty()) file.SetValue(kFields, field, mapping.Columns(field).join(u'\t'));
    const QString path = FileOf(folder, mapping.name);
    QString error;
    if (!file.Write(path, &error))
        throw AppError(QStringLiteral("対応付けを %1 に保存できません\r\n(%2)").arg(QDir::toNativeSeparators(path), error));
}

std::vector<ListMapping> ReadListMappings(const QString& folder) {
    std::vector<ListMapping> mappings;
    if (folder.isEmpty()) return mappings;
    // Only plain files are read, sorted by name, so the result is in name order.
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const std::optional<IniFile> file = IniFile::Read(info.filePath());
        if (!file) continue;
        ListMapping mapping;
        // completeBaseName removes only the last suffix, so "a.b.txt" gives "a.b".
        mapping.name = info.completeBaseName();  // what --format names
        // Reads 1, 2, 3… until a number is missing, so a gap cuts the header short.
        for (int i = 1; file->Contains(kHeader, QString::number(i)); ++i) mapping.header << file->Value(kHeader, QString::number(i));
        for (const QString& field : MappedFields()) {
            QStringList columns = file->Value(kFields, field).split(u'\t');
            // A missing key splits into one empty string, and removing empty strings leaves the
            // field unpicked.
            columns.removeAll(QString());
            if (!columns.isEmpty()) mapping.columns.insert(field, columns);
        }
        // A file that has no header, or that lacks a required field, is dropped without a message.
        if (!mapping.header.isEmpty() && mapping.Incomplete().isEmpty()) mappings.push_back(std::move(mapping));
    }
    return mappings;
}

QStringList HeaderOfList(const QString& path, QString* error) {
    const std::unique_ptr<CsvRecordReader> records = CsvRecordReader::Open(path, error);
    if (!records) return {};
    const std::optional<CsvRecord> header = records->Next();
    // A first record that the CSV syntax refused, or that has no cells, counts as no header.
    if (!header || !header->refusal.isEmpty() || header->fields.isEmpty()) {
        *error = QStringLiteral("CSVファイルに見出しの行がありません");
        return {};
    }
    return header->fields;
}

std::optional<ListMapping> MappingForHeader(const std::vector<ListMapping>& mappings, const QStringList& header) {
    // Keys are worked out on the first mapping with the same column count and are then reused for
    // the rest.
    QStringList keys;  // worked out only for a mapping of as many columns
    for (const ListMapping& mapping : mappings) {
        if (mapping.header.size() != header.size()) continue;
        if (keys.isEmpty())
            for (const QString& name : header) keys << HeaderKey(name);
        bool same = true;
        // Compared position by position through HeaderKey, so "お届け先 住所1" in the list matches
        // "お届け先住所１" in the mapping.
        for (int i = 0; same && i < header.size(); ++i) same = HeaderKey(mapping.header[i]) == keys[i];
        // The first match in vector order wins, which is name order when the vector comes from
        // ReadListMappings.
        if (same) return mapping;
    }
    return std::nullopt;
}

std::optional<ListMapping> MappingNamed(const std::vector<ListMapping>& mappings, const QString& name) {
    for (const ListMapping& mapping : mappings)
        if (mapping.name == name) return mapping;
    return std::nullopt;
}
