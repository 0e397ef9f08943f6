// The shops' and carriers' lists beside B2 and Shopify, each read from a fixture written after its
// published column list, with what a spreadsheet leaves in such files (zeros lost, numbers in
// exponent form, hyphens typed otherwise or added, codes that lost their zero).

#include "orders/OrderFixUps.h"
#include "orders/OrderLists.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPaper = QStringLiteral("配送伝票（178×108）");

// Opens a list and reads every row at once, keeping the error text when no reader is made.
struct Listed {
    QString error;
    std::unique_ptr<OrderReader> reader;
    QVector<OrderRow> rows;

    // A nullopt format makes OpenOrders recognise the list by its header; a given format forces
    // that reader.
    explicit Listed(const QString& path, std::optional<OrderFormat> format = std::nullopt, SlipWidths widths = {}) {
        reader = OpenOrders(path, format, kPaper, widths, &error);
        // With no reader, rows stays empty and only error holds the reason.
        if (reader)
            while (std::optional<OrderRow> row = reader->Next()) rows << *row;
    }
    // Dereferences reader and indexes rows unchecked, so callers assert the reader and row count
    // first.
    QString Cell(int row, const char* caption) const {
        return CellOf(*reader->Columns(), rows[row].values, QString::fromUtf8(caption));
    }
    // The three address lines of the slip, in order, empty where unused.
    QStringList Address(int row) const { return {Cell(row, "お届け先 住所 １"), Cell(row, "お届け先 住所 ２"), Cell(row, "お届け先 住所 ３")}; }
    // The four item lines of the slip; the joined items of one order fill them in order.
    QStringList Items(int row) const {
        return QStringList{Cell(row, "品名 １"), Cell(row, "品名 ２"), Cell(row, "品名 ３"), Cell(row, "品名 ４")};
    }
};

// Fixtures are found under the source tree, not the build folder.
QString Fixture(const char* name) { return SourcePath(QStringLiteral("tests/orders/lists/") + QString::fromUtf8(name)); }

// Each fixture must be recognised unasked, named by OrderFormatNamed, and refused by a reader
// forced to another format.
TEST(ListReaders, RecognisesEachListByItsHeaderAndByItsName) {
    const struct {
        const char* file;
        const char* name;
        OrderFormat format;
    } lists[] = {{"amazon.txt", "amazon", OrderFormat::Amazon},
                 {"sagawa.csv", "sagawa", OrderFormat::Sagawa},
                 {"yupack.csv", "yupack", OrderFormat::Yupack},
                 {"nextengine.csv", "nextengine", OrderFormat::NextEngine}};
    for (const auto& list : lists) {
        const Listed recognised(Fixture(list.file));
        ASSERT_TRUE(recognised.error.isEmpty()) << list.file << ": " << recognised.error.toStdString();
        EXPECT_EQ(recognised.reader->Format(), list.format) << list.file;
        EXPECT_EQ(OrderFormatNamed(QString::fromUtf8(list.name)), list.format);
        // Another list's reader names the columns the file lacks.
        const OrderFormat other = list.format == OrderFormat::Amazon ? OrderFormat::NextEngine : OrderFormat::Amazon;
        const Listed forced(Fixture(list.file), other);
        EXPECT_EQ(forced.reader, nullptr) << list.file;
        // The refusal names the forced format, which tells the user which reader failed.
        EXPECT_TRUE(forced.error.contains(OrderFormatName(other))) << forced.error.toStdString();
    }
}

TEST(ListReaders, JoinsAnAmazonOrdersItemsAndMendsWhatASpreadsheetLeft) {
    const Listed amazon(Fixture("amazon.txt"));
    ASSERT_EQ(amazon.rows.size(), 4);

    EXPECT_EQ(amazon.rows[0].line, 2);
    EXPECT_EQ(amazon.rows[0].reference, QStringLiteral("503-1111111-0000001"));
    EXPECT_TRUE(amazon.rows[0].error.isEmpty()) << amazon.rows[0].error.toStdString();
    EXPECT_EQ(amazon.Cell(0, "用紙"), kPaper);
    EXPECT_EQ(amazon.Cell(0, "お届け先 氏名"), QStringLiteral("山田 太郎"));
    EXPECT_EQ(amazon.Address(0), (QStringList{"東京都新宿区西新宿2-8-1 都庁ビル 45階", "", ""}));
    // Two items of one order share a row, and a quantity above 1 is written as ×2.
    EXPECT_EQ(amazon.Items(0), (QStringList{"緑茶 100g ×2", "ほうじ茶", "", ""}));
    EXPECT_EQ(amazon.Cell(0, "お届け先 郵便番号"), QStringLiteral("160-0023"));
    // With no slot given, 時間帯指定 is 0.
    EXPECT_EQ(amazon.Cell(0, "時間帯指定"), QStringLiteral("0"));
    // An empty 代引金額 means no cash on delivery.
    EXPECT_EQ(amazon.Cell(0, "代引金額"), QString());

    const OrderRow& sapporo = amazon.rows[1];
    EXPECT_EQ(sapporo.line, 4);
    EXPECT_TRUE(sapporo.error.isEmpty()) << sapporo.error.toStdString();
    // The postcode had lost its leading zero and comes back as seven digits; the notes below
    // record it.
    EXPECT_EQ(amazon.Cell(1, "お届け先 郵便番号"), QStringLiteral("0600001"));
    EXPECT_EQ(amazon.Cell(1, "お届け先 電話番号"), QStringLiteral("09012345678"));
    EXPECT_EQ(amazon.Cell(1, "代引金額"), QStringLiteral("1980"));
    const QStringList lines = amazon.Address(1);
    EXPECT_EQ(lines[0], QStringLiteral("北海道札幌市中央区"));
    EXPECT_EQ(lines.join(QString()), QStringLiteral("北海道札幌市中央区北一条西2丁目1番地 札幌グランドビルディング南館12階1205号室"));
    // A long address is split anew so that each line fits a width of 25.
    for (const QString& line : lines) EXPECT_LE(TextWidth(line), 25) << line.toStdString();
    const QString notes = sapporo.notes.join(u'|');
    // Each mend is noted on the row: exponent form undone, leading zero restored, and the
    // character 𠮷 mentioned.
    EXPECT_TRUE(notes.contains(QStringLiteral("指数"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("先頭の 0"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("𠮷"))) << notes.toStdString();

    // This phone number's exponent form has lost digits, so the row is refused, quoting the cell
    // as written.
    EXPECT_TRUE(amazon.rows[2].error.contains(QStringLiteral("9.01E+09"))) << amazon.rows[2].error.toStdString();
    // A row missing its name is refused, and the error says which field.
    EXPECT_TRUE(amazon.rows[3].error.contains(QStringLiteral("名前"))) << amazon.rows[3].error.toStdString();
}

TEST(ListReaders, ReadsSagawasRowsWithTheirSlotCodesAndTheShipper) {
    const Listed sagawa(Fixture("sagawa.csv"));
    ASSERT_EQ(sagawa.rows.size(), 4);

    const OrderRow& first = sagawa.rows[0];
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.reference, QStringLiteral("S001"));
    EXPECT_EQ(sagawa.Cell(0, "お届け先 氏名"), QStringLiteral("佐藤 花子"));
    // Lines that already fit are kept as the list split them.
    EXPECT_EQ(sagawa.Address(0), (QStringList{"東京都千代田区", "千代田1-1", ""}));  // the list's own lines
    EXPECT_EQ(sagawa.Items(0), (QStringList{"りんご", "みかん", "", ""}));
    EXPECT_EQ(sagawa.Cell(0, "お届け 希望日"), QStringLiteral("5/20"));
    EXPECT_EQ(sagawa.Cell(0, "出荷日"), QStringLiteral("2024/05/17"));
    EXPECT_EQ(first.timeSlot, QStringLiteral("午前中"));  // "01", a number to the spreadsheet
    // A given slot sets 時間帯指定 to 1.
    EXPECT_EQ(sagawa.Cell(0, "時間帯指定"), QStringLiteral("1"));
    // The shipper's fields come from the row, and 発送元 印字する is set only where the list asks for it.
    EXPECT_EQ(sagawa.Cell(0, "発送元 印字する"), QStringLiteral("1"));
    EXPECT_EQ(sagawa.Cell(0, "発送元 氏名"), QStringLiteral("トバロ商店"));
    EXPECT_EQ(sagawa.Cell(0, "発送元 住所２"), QStringLiteral("河原町1-1"));

    const OrderRow& osaka = sagawa.rows[1];
    EXPECT_TRUE(osaka.error.isEmpty()) << osaka.error.toStdString();
    EXPECT_EQ(sagawa.Cell(1, "お届け先 電話番号"), QStringLiteral("0612345678"));
    EXPECT_EQ(sagawa.Address(1), (QStringList{"大阪府大阪市北区梅田1-2-3", "大阪駅前第1ビル12階1205号室", ""}));
    EXPECT_EQ(sagawa.Cell(1, "お届け 希望日"), QStringLiteral("5/21"));
    EXPECT_EQ(sagawa.Cell(1, "代引金額"), QStringLiteral("12000"));
    EXPECT_EQ(osaka.timeSlot, QStringLiteral("14-16時"));
    // The second row does not ask for the shipper to be printed, so the cell stays empty.
    EXPECT_EQ(sagawa.Cell(1, "発送元 印字する"), QString());

    // An unknown slot code is refused, quoting the column and the code.
    EXPECT_TRUE(sagawa.rows[2].error.contains(QStringLiteral("配達指定時間帯「99」"))) << sagawa.rows[2].error.toStdString();
    // The refusal quotes the cell 20241301 as the list gave it.
    EXPECT_TRUE(sagawa.rows[3].error.contains(QStringLiteral("20241301"))) << sagawa.rows[3].error.toStdString();
}

TEST(ListReaders, ReadsYupackPrintRsCodesZeroToFiftySeven) {
    const Listed yupack(Fixture("yupack.csv"));
    ASSERT_EQ(yupack.rows.size(), 4);

    const OrderRow& first = yupack.rows[0];
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.reference, QStringLiteral("Y001"));
    // The third address line is used when the list fills it.
    EXPECT_EQ(yupack.Address(0), (QStringList{"東京都千代田区", "千代田1-1", "千代田ハイツ101"}));
    // A phone number keeps its hyphens.
    EXPECT_EQ(yupack.Cell(0, "お届け先 電話番号"), QStringLiteral("03-1234-5678"));
    EXPECT_EQ(yupack.Cell(0, "お届け 希望日"), QStringLiteral("5/20"));
    EXPECT_EQ(first.timeSlot, QStringLiteral("午前中"));
    // A hyphen typed as another character, or added, is mended and noted.
    EXPECT_TRUE(first.notes.join(u'|').contains(QStringLiteral("ハイフン"))) << first.notes.join(u'|').toStdString();

    const OrderRow& sapporo = yupack.rows[1];
    EXPECT_TRUE(sapporo.error.isEmpty()) << sapporo.error.toStdString();
    EXPECT_EQ(yupack.Cell(1, "お届け先 郵便番号"), QStringLiteral("0600001"));
    EXPECT_EQ(yupack.Cell(1, "お届け先 氏名"), QStringLiteral("高橋 商店"));
    EXPECT_EQ(yupack.Items(1), (QStringList{"食品", "なまもの", "", ""}));
    EXPECT_EQ(yupack.Cell(1, "代引金額"), QStringLiteral("3500"));
    EXPECT_EQ(sapporo.timeSlot, QString());  // 00: none
    EXPECT_EQ(yupack.Cell(1, "時間帯指定"), QStringLiteral("0"));

    // Code 57 stands for 19-21時, as the slot table below lists.
    EXPECT_EQ(yupack.rows[2].timeSlot, QStringLiteral("19-21時"));
    // 58 is past the last code, so the row is refused, quoting it.
    EXPECT_TRUE(yupack.rows[3].error.contains(QStringLiteral("「58」"))) << yupack.rows[3].error.toStdString();
}

TEST(ListReaders, JoinsANextEngineOrdersItemsWithItsPaymentAndSlot) {
    const Listed ne(Fixture("nextengine.csv"));
    ASSERT_EQ(ne.rows.size(), 3);

    const OrderRow& tea = ne.rows[0];
    EXPECT_TRUE(tea.error.isEmpty()) << tea.error.toStdString();
    EXPECT_EQ(tea.reference, QStringLiteral("NE-1001"));
    // Three item rows of one order fill three item lines.
    EXPECT_EQ(ne.Items(0), (QStringList{"緑茶 ×2", "ほうじ茶", "急須", ""}));
    EXPECT_EQ(ne.Address(0), (QStringList{"東京都新宿区西新宿2-8-1 都庁ビル45階", "", ""}));
    EXPECT_EQ(ne.Cell(0, "お届け先 電話番号"), QStringLiteral("09012345678"));
    EXPECT_EQ(ne.Cell(0, "代引金額"), QStringLiteral("2480"));
    EXPECT_EQ(ne.Cell(0, "お届け 希望日"), QStringLiteral("5/20"));
    // The row's timeSlot keeps NextEngine's own wording here.
    EXPECT_EQ(tea.timeSlot, QStringLiteral("14時～16時"));

    EXPECT_EQ(ne.rows[1].line, 5);
    EXPECT_TRUE(ne.rows[1].error.isEmpty()) << ne.rows[1].error.toStdString();
    // A postcode given with its hyphen keeps it.
    EXPECT_EQ(ne.Cell(1, "お届け先 郵便番号"), QStringLiteral("530-0001"));
    EXPECT_EQ(ne.Cell(1, "代引金額"), QString());
    EXPECT_EQ(ne.rows[1].timeSlot, QString());  // 指定なし

    // The refusal quotes the value 未定 from the row.
    EXPECT_TRUE(ne.rows[2].error.contains(QStringLiteral("未定"))) << ne.rows[2].error.toStdString();
}

TEST(ListReaders, ReadsAListWithinANarrowPaperOrRefusesWhatThreeLinesCannotHold) {
    // The list's own lines do not fit 8 characters: the address is split anew, or refused.
    const Listed sagawa(Fixture("sagawa.csv"), std::nullopt, SlipWidths{8, 4});
    ASSERT_EQ(sagawa.rows.size(), 4);
    // 東京都千代田区 and 千代田1-1 each fit 8, so the list's own lines stay.
    EXPECT_EQ(sagawa.Address(0), (QStringList{"東京都千代田区", "千代田1-1", ""}));
    // The second address needs more than three lines of 8, so the row is refused and the error
    // says so.
    EXPECT_TRUE(sagawa.rows[1].error.contains(QStringLiteral("3行"))) << sagawa.rows[1].error.toStdString();
}

TEST(OrderFixUps, WritesOutExponentFormsThatKeepEveryDigitAndTellsOfTheOthers) {
    const struct {
        const char* cell;
        const char* digits;
        bool lost;
    } cases[] = {
        {"9.012345678E+09", "9012345678", false}, {"1.23E+10", "", true}, {"9.01e+09", "", true},
        {"1.2345678E+06", "", false},  // a fraction, no whole number
        {"1000001", "", false},        {"E+10", "", false}, {"１．２３４５６Ｅ＋０５", "123456", false},
    };
    // Each case checks both the digits and whether any were lost.
    for (const auto& c : cases) {
        // lost starts true so the cases that expect false prove the function clears it.
        bool lost = true;
        EXPECT_EQ(DigitsFromExponent(QString::fromUtf8(c.cell), &lost), QString::fromUtf8(c.digits)) << c.cell;
        EXPECT_EQ(lost, c.lost) << c.cell;
    }
    QStringList notes;
    // The exponent form gives 123456, which is padded with a leading zero to seven digits:
    // 0123456.
    EXPECT_EQ(RestorePostcode(QStringLiteral("1.23456E+05"), &notes, {}), QStringLiteral("0123456"));
    // The full-width prolonged sound mark between digits becomes an ASCII hyphen, and the
    // full-width digits stay.
    EXPECT_EQ(RestorePhone(QStringLiteral("０３ー１２３４ー５６７８"), &notes, {}), QStringLiteral("０３-１２３４-５６７８"));
    // The minus sign used as a hyphen becomes an ASCII hyphen.
    EXPECT_EQ(RestorePhone(QStringLiteral("03−1234−5678"), &notes, {}), QStringLiteral("03-1234-5678"));
    EXPECT_EQ(RestorePhone(QStringLiteral("ーー"), &notes, {}), QStringLiteral("ーー"));  // no number: as it is
}

}  // namespace

namespace {

// Each carrier's slot codes (B2 0812..., e飛伝Ⅲ 01..., ゆうプリR 51..., ネクストエンジン's words) come down
// to the page's slots; a slot the paper has a box for prints without a note, any other is written
// by hand and the row says so, and an unknown code refuses the row by its column.
TEST(ListReaders, EachCarriersSlotCodesNameThePagesSlots) {
    // The paper has boxes only for 午前中 and 14-16時, so any other slot must be written by hand.
    const SlipWidths twoBoxes{25, 12, {QStringLiteral("午前中"), QStringLiteral("14-16時")}};
    const struct {
        OrderFormat format;
        const char* header;  // the slot's column last
        const char* before;  // the row's cells before the slot's
        std::vector<std::pair<const char*, const char*>> codes;  // code, slot ("" none, "?" refused)
    } lists[] = {
        {OrderFormat::B2, "お届け先郵便番号,お届け先住所,お届け先名,配達時間帯", "1000001,東京都千代田区千代田1-1,佐藤,",
         {{"0812", "午前中"}, {"1416", "14-16時"}, {"1618", "16-18時"}, {"1820", "18-20時"}, {"1921", "19-21時"},
          {"1214", "12-14時"}, {"2021", "20-21時"}, {"0010", ""}, {"", ""}, {"1300", "?"}}},
        {OrderFormat::Sagawa, "お届け先郵便番号,お届け先住所１,お届け先名称１,配達指定時間帯", "1000001,東京都千代田区千代田1-1,佐藤,",
         {{"01", "午前中"}, {"1", "午前中"}, {"12", "12-14時"}, {"14", "14-16時"}, {"16", "16-18時"}, {"18", "18-20時"},
          {"19", "19-21時"}, {"04", "18-21時"}, {"99", "?"}}},
        {OrderFormat::Yupack, "お届け先 郵便番号,お届け先 住所1,お届け先 名称1,配達希望時間帯", "1000001,東京都千代田区千代田1-1,佐藤,",
         {{"00", ""}, {"51", "午前中"}, {"52", "12-14時"}, {"53", "14-16時"}, {"54", "16-18時"}, {"55", "18-20時"},
          {"56", "20-21時"}, {"57", "19-21時"}, {"58", "?"}}},
        {OrderFormat::NextEngine, "店舗伝票番号,発送先住所１,発送先名,時間帯指定", "@,東京都千代田区千代田1-1,佐藤,",
         {{"午前中", "午前中"}, {"14時～16時", "14-16時"}, {"18:00-21:00", "18-21時"}, {"指定なし", ""}, {"夕方", ""}}},
    };
    // The temporary folder and its files are removed when the test ends.
    const QTemporaryDir dir;
    for (const auto& list : lists) {
        // A minimal header with the slot column last, then one row per code, each ending in its
        // code.
        QString text = QString::fromUtf8(list.header) + QStringLiteral("\r\n");
        int n = 0;
        for (const auto& [code, slot] : list.codes)
            text += QString::fromUtf8(list.before).replace(u'@', QString::number(++n)) + QString::fromUtf8(code) +
                    QStringLiteral("\r\n");
        const QString path = dir.filePath(OrderFormatName(list.format) + QStringLiteral(".csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as UTF-8 rather than code page 932.
        file.write(text.toUtf8());
        file.close();

        // The format is forced because the minimal header is not meant to be recognised unasked.
        const Listed read(path, list.format, twoBoxes);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        // Each code yields one row, refused or not.
        ASSERT_EQ(read.rows.size(), qsizetype(list.codes.size()));
        for (int i = 0; i < read.rows.size(); ++i) {
            const auto& [code, slot] = list.codes[size_t(i)];
            const OrderRow& row = read.rows[i];
            SCOPED_TRACE(OrderFormatName(list.format).toStdString() + " " + code);
            // A "?" slot expects a refusal that quotes the code in 「」, e.g. 「1300」.
            if (QByteArray(slot) == "?") {
                EXPECT_TRUE(row.error.contains(QStringLiteral("「%1」").arg(QString::fromUtf8(code))))
                    << row.error.toStdString();
                continue;
            }
            EXPECT_TRUE(row.error.isEmpty()) << row.error.toStdString();
            EXPECT_EQ(read.Cell(i, "時間帯"), QString::fromUtf8(slot));
            // Only an empty code, 00 or 指定なし counts as no slot; 0010 and 夕方 count as given though
            // they map to no slot, so they expect 時間帯指定 1 and a note.
            const bool given = *code && QByteArray(code) != "00" && QByteArray(code) != "指定なし";
            EXPECT_EQ(read.Cell(i, "時間帯指定"), given ? QStringLiteral("1") : QStringLiteral("0"));
            // Given but with no box on the paper means the slot is written by hand; for example
            // 16-18時 expects a note, and 午前中 none.
            const bool handWritten = given && !twoBoxes.timeSlotBoxes.contains(QString::fromUtf8(slot));
            EXPECT_EQ(row.notes.join(u'|').contains(QStringLiteral("用紙にありません")) ||
                          row.notes.join(u'|').contains(QStringLiteral("は印字されません")),
                      handWritten)
                << row.notes.join(u'|').toStdString();
        }
    }
}

}  // namespace
