#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A list of a layout the program does not know (a shop's own, Rakuten's, BASE's…), its columns
// picked once for the delivery slip's fields and kept under a name, as a small text file in the
// user's folder. A file whose header row is the one the mapping was made for is read by it again.

// The slip's fields a column can be picked for, as the mapping dialog and the file name them.
const QStringList& MappedFields();
inline const QString kMappedPostcode = QStringLiteral("郵便番号");
inline const QString kMappedAddress1 = QStringLiteral("住所１");
inline const QString kMappedAddress2 = QStringLiteral("住所２");
inline const QString kMappedAddress3 = QStringLiteral("住所３");
inline const QString kMappedName = QStringLiteral("氏名");
inline const QString kMappedPhone = QStringLiteral("電話番号");
inline const QString kMappedItem = QStringLiteral("品名");
inline const QString kMappedQuantity = QStringLiteral("個数");
inline const QString kMappedCash = QStringLiteral("代引金額");
inline const QString kMappedDate = QStringLiteral("お届け日");
inline const QString kMappedTimeSlot = QStringLiteral("時間帯");
inline const QString kMappedOrderNumber = QStringLiteral("注文番号");

// The folder of the saved mappings in the program's data folder.
inline const QString kMappingFolderInDataFolder = QStringLiteral("mappings");

// A field may take more than one column, as lists that split a postcode, an address or a name give
// them ("送付先郵便番号1", "送付先郵便番号2"): the cells are joined, a name's with a space.
struct ListMapping {
    QString name;
    QStringList header;                  // the header row it was made for
    QHash<QString, QStringList> columns;  // slip field → the list's columns; a field not picked is absent

    QStringList Columns(const QString& field) const { return columns.value(field); }
    // The first column: what messages name.
    QString Column(const QString& field) const { return columns.value(field).value(0); }
    // Why the mapping cannot read a list: the fields a slip cannot do without that are not picked.
    QString Incomplete() const;
};

// Why `name` cannot name a mapping (empty when it can): it becomes a file name, so it holds no
// path separators or characters file systems refuse, and is not too long.
QString MappingNameProblem(const QString& name);

// "<folder>/<name>.txt". The folder is made when missing; the file is replaced only by a complete
// write. AppError naming the file when it cannot be written or the name cannot be used.
void SaveListMapping(const QString& folder, const ListMapping& mapping);

// Every mapping kept in the folder, by name; files that cannot be read as one are passed over.
std::vector<ListMapping> ReadListMappings(const QString& folder);

// The header row of a list, as the readers read it; empty with the reason in *error when the file
// cannot be read or has none.
QStringList HeaderOfList(const QString& path, QString* error);

// The mapping made for this header row, if one was; the mapping named `name`.
std::optional<ListMapping> MappingForHeader(const std::vector<ListMapping>& mappings, const QStringList& header);
std::optional<ListMapping> MappingNamed(const std::vector<ListMapping>& mappings, const QString& name);
