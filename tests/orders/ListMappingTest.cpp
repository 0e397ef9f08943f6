// Lists of layouts the program does not know, read by a mapping the user made once and saved: kept
// as a file, recognised again by the header row, refused when the list lacks a column picked.

#include "orders/ListMapping.h"
#include "orders/OrderLists.h"
#include "base/AppError.h"
#include "base/TextFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kPaper = QStringLiteral("配送伝票（178×108）");
const QStringList kHeader{QStringLiteral("受注番号"),     QStringLiteral("送付先郵便番号1"), QStringLiteral("送付先郵便番号2"),
                          QStringLiteral("送付先住所"),   QStringLiteral("送付先名字"),      QStringLiteral("送付先名前"),
                          QStringLiteral("商品名"),       QStringLiteral("個数"),            QStringLiteral("お届け日時"),
                          QStringLiteral("お届け時間帯")};

// The list of a shop's cart, a row per item, as such carts export it (code page 932).
void WriteList(const QString& path, const QStringList& header) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeCp932(QStringList{header.join(u','),
                                       QStringLiteral("R-001,100,0001,東京都千代田区千代田1-1,佐藤,花子,りんご,2,2026/12/20,14-16時"),
                                       QStringLiteral("R-001,100,0001,東京都千代田区千代田1-1,佐藤,花子,みかん,1,2026/12/20,14-16時"),
                                       QStringLiteral("R-002,530,0001,大阪府大阪市北区梅田1-2-3,鈴木,一郎,お茶,1,,"),
                                       QStringLiteral("R-003,530,0001,,鈴木,二郎,お茶,1,,")}
                               .join(QStringLiteral("\r\n"))
                               .append(QStringLiteral("\r\n"))));
}

ListMapping CartMapping() {
    ListMapping m;
    m.name = QStringLiteral("カート");
    m.header = kHeader;
    m.columns = {{kMappedOrderNumber, {QStringLiteral("受注番号")}},
                 {kMappedPostcode, {QStringLiteral("送付先郵便番号1"), QStringLiteral("送付先郵便番号2")}},
                 {kMappedAddress1, {QStringLiteral("送付先住所")}},
                 {kMappedName, {QStringLiteral("送付先名字"), QStringLiteral("送付先名前")}},
                 {kMappedItem, {QStringLiteral("商品名")}},
                 {kMappedQuantity, {QStringLiteral("個数")}},
                 {kMappedDate, {QStringLiteral("お届け日時")}},
                 {kMappedTimeSlot, {QStringLiteral("お届け時間帯")}}};
    return m;
}

struct Read {
    QString error;
    std::unique_ptr<OrderReader> reader;
    QVector<OrderRow> rows;
    Read(const QString& path, std::optional<OrderFormat> format, const std::vector<ListMapping>& mappings) {
        reader = OpenOrders(path, format, kPaper, {}, &error, mappings);
        if (reader)
            while (std::optional<OrderRow> row = reader->Next()) rows << *row;
    }
    QString Cell(int row, const char* caption) const {
        return CellOf(*reader->Columns(), rows[row].values, QString::fromUtf8(caption));
    }
};

}  // namespace

TEST(ListMapping, KeptAsAFileAndReadBackUnderItsName) {
    TestSession t;
    const QString folder = t.Path(QStringLiteral("user/mappings"));
    SaveListMapping(folder, CartMapping());
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/カート.txt")));
    const std::vector<ListMapping> kept = ReadListMappings(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, QStringLiteral("カート"));
    EXPECT_EQ(kept[0].header, kHeader);
    EXPECT_EQ(kept[0].columns, CartMapping().columns);
    // Saved again under the same name, it replaces the first.
    ListMapping changed = CartMapping();
    changed.columns.remove(kMappedTimeSlot);
    SaveListMapping(folder, changed);
    EXPECT_FALSE(ReadListMappings(folder)[0].columns.contains(kMappedTimeSlot));
    EXPECT_TRUE(ReadListMappings(t.Path(QStringLiteral("none"))).empty());
}

TEST(ListMapping, ANameThatWouldLeaveTheFolderOrBreakAFileNameIsRefused) {
    TestSession t;
    const QString folder = t.Path(QStringLiteral("mappings"));
    for (const char* name : {"", " ", "../楽天", "a/b", "a\\b", ".hidden", "a:b", "a*b", "楽天 "}) {
        ListMapping m = CartMapping();
        m.name = QString::fromUtf8(name);
        EXPECT_FALSE(MappingNameProblem(m.name).isEmpty()) << name;
        EXPECT_THROW(SaveListMapping(folder, m), AppError) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(t.Path(QStringLiteral("楽天.txt"))));
    EXPECT_TRUE(MappingNameProblem(QStringLiteral("楽天 RMS (2026)")).isEmpty());
    // A mapping without the slip's address or name is not one to read a list by.
    ListMapping partial = CartMapping();
    partial.columns.remove(kMappedAddress1);
    EXPECT_TRUE(partial.Incomplete().contains(QStringLiteral("住所１")));
}

TEST(ListMapping, AListWithTheSavedHeaderIsReadByItAndAnOrdersRowsAreOneSlip) {
    TestSession t;
    const QString list = t.Path(QStringLiteral("cart.csv"));
    // The header as the shop's next export writes it: other widths and blanks are the same names.
    QStringList header = kHeader;
    header[1] = QStringLiteral("送付先郵便番号１");
    header[3] = QStringLiteral("送付先 住所");
    WriteList(list, header);

    const Read read(list, std::nullopt, {CartMapping()});
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.reader->Format(), OrderFormat::Mapped);
    EXPECT_EQ(read.reader->FormatName(), QStringLiteral("対応付け「カート」"));
    ASSERT_EQ(read.rows.size(), 3);
    const OrderRow& first = read.rows[0];
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.reference, QStringLiteral("R-001"));
    EXPECT_EQ(read.Cell(0, "用紙"), kPaper);
    EXPECT_EQ(read.Cell(0, "お届け先 郵便番号"), QStringLiteral("1000001"));
    EXPECT_EQ(read.Cell(0, "お届け先 氏名"), QStringLiteral("佐藤 花子"));
    EXPECT_EQ(read.Cell(0, "お届け先 住所 １"), QStringLiteral("東京都千代田区千代田1-1"));
    EXPECT_EQ(read.Cell(0, "品名 １"), QStringLiteral("りんご ×2"));
    EXPECT_EQ(read.Cell(0, "品名 ２"), QStringLiteral("みかん"));
    EXPECT_EQ(read.Cell(0, "お届け 希望日"), QStringLiteral("12/20"));
    EXPECT_EQ(first.timeSlot, QStringLiteral("14-16時"));
    EXPECT_EQ(read.rows[1].reference, QStringLiteral("R-002"));
    EXPECT_TRUE(read.rows[1].error.isEmpty()) << read.rows[1].error.toStdString();
    EXPECT_FALSE(read.rows[2].error.isEmpty());  // no address

    // Another header is not this mapping's: the list is what its header shows.
    QStringList other = kHeader;
    other.removeLast();
    WriteList(list, other);
    const Read unknown(list, std::nullopt, {CartMapping()});
    EXPECT_EQ(unknown.reader, nullptr);
    // Named, the mapping reads it all the same; a column picked that the list lacks is named.
    const Read forced(list, OrderFormat::Mapped, {CartMapping()});
    EXPECT_EQ(forced.reader, nullptr);
    EXPECT_TRUE(forced.error.contains(QStringLiteral("対応付け「カート」の見出しに「お届け時間帯」がありません")))
        << forced.error.toStdString();
}
