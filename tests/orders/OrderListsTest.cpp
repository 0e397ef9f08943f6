/*
 * Exercises the order-list reader across its three layouts: the B2 layout (CP932, CRLF),
 * OrderFormat::Shopify (UTF-8, several rows per order) and the program's own captions. Each test
 * writes a CSV into a temporary folder and opens it through OpenOrders. It pulls rows with Next
 * until none is left, then looks cells up by caption against the reader's Columns. A row that
 * fails keeps its error and is still returned, so every row can be checked by its file line. The
 * later tests cover filling addresses from a postcode index, noting repeated slips through
 * ForEachSlip, and the fix-up helpers on their own.
 */
#include "orders/OrderFixUps.h"
#include "orders/OrderLists.h"
#include "app/Batch.h"
#include "base/TextFile.h"
#include "postcode/PostcodeIndex.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The paper every file is opened for; the reader writes it into each row's 用紙 cell.
const QString kPaper = QStringLiteral("配送伝票（178×108）");

// The B2 exchange layout's header as the carrier publishes it, with a later extra column.
const QString kB2Header = QStringLiteral(
    "お客様管理番号,送り状種類,クール区分,伝票番号,出荷予定日,お届け予定日,配達時間帯,お届け先コード,"
    "お届け先電話番号,お届け先電話番号枝番,お届け先郵便番号,お届け先住所,お届け先アパートマンション名,"
    "お届け先会社・部門１,お届け先会社・部門２,お届け先名,お届け先名(ｶﾅ),敬称,ご依頼主コード,ご依頼主電話番号,"
    "ご依頼主電話番号枝番,ご依頼主郵便番号,ご依頼主住所,ご依頼主アパートマンション,ご依頼主名,ご依頼主名(ｶﾅ),"
    "品名コード１,品名１,品名コード２,品名２,荷扱い１,荷扱い２,記事,ｺﾚｸﾄ代金引換額（税込),内消費税額等,止置き,"
    "営業所コード,発行枚数,個数口表示フラグ");

// Shopify's orders export, the columns that matter among its others.
const QString kShopifyHeader = QStringLiteral(
    "Name,Email,Financial Status,Lineitem quantity,Lineitem name,Lineitem price,Payment Method,Total,"
    "Shipping Name,Shipping Street,Shipping Address1,Shipping Address2,Shipping Company,Shipping City,"
    "Shipping Zip,Shipping Province,Shipping Country,Shipping Phone");

// Holds one reader at a time: each Read rewrites the same orders.csv and replaces reader. Cell
// dereferences reader, so it may only follow a Read whose reader opened.
struct Orders {
    QTemporaryDir dir;
    QString error;
    // Kept after Read so that Cell can reach its Columns and tests can ask for its Format.
    std::unique_ptr<OrderReader> reader;

    // The file of `bytes` opened as `format` (recognised when none).
    QVector<OrderRow> Read(const QByteArray& bytes, std::optional<OrderFormat> format = std::nullopt,
                           SlipWidths widths = {}) {
        QFile file(dir.filePath(QStringLiteral("orders.csv")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        QVector<OrderRow> rows;
        // With no format given, the layout is recognised from the header. When no reader comes
        // back, Read returns no rows and the test looks at error instead.
        reader = OpenOrders(file.fileName(), format, kPaper, widths, &error);
        if (reader)
            while (std::optional<OrderRow> row = reader->Next()) rows << *row;
        return rows;
    }
    // CellOf matches the caption against the reader's columns, so the caption must be spelt
    // exactly as the reader names it.
    QString Cell(const OrderRow& row, const char* caption) const {
        return CellOf(*reader->Columns(), row.values, QString::fromUtf8(caption));
    }
};

// Rows joined by CRLF after the header, with a final CRLF, and encoded as CP932. B2File({}) is the
// header alone.
QByteArray B2File(const QStringList& rows) {
    return EncodeCp932((QStringList{kB2Header} + rows).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(OrderLists, ReadsTheB2LayoutByItsColumnNames) {
    Orders orders;
    const QVector<OrderRow> rows = orders.Read(B2File({
        // 発払い, a new time slot, a telephone number and a postcode without their leading zero
        QStringLiteral("A001,0,0,,2024/05/17,2024/05/20,1416,,312345678,,123456,東京都千代田区千代田1-1,,,,佐藤 花子,,様,,"
                       "0751234567,,6048001,京都府京都市中京区1-1,2階,トバロ商店,,,りんご,,,,,,,,,,1,"),
        // コレクト with a comma in its amount and a line break in an item; an old time slot
        QStringLiteral("A002,2,0,,2024/05/17,,1214,,09012345678,,5300001,大阪府大阪市北区梅田1-2-3,\"梅田ビル, 501号\","
                       ",,鈴木 一郎,,様,,,,,,,,,,みかん 2箱,,\"お菓子\r\n詰め合わせ\",,,,\"12,000\",,,,2,"),
        // broken: an unknown time slot; a collect amount that is none; a row longer than the header
        QStringLiteral("A003,0,0,,,,1300,,0312345678,,1000001,東京都千代田区,,,,田中,,,,,,,,,,,,x,,,,,,,,,,1,"),
        QStringLiteral("A004,2,0,,,,,,0312345678,,1000001,東京都千代田区,,,,田中,,,,,,,,,,,,x,,,,,,abc,,,,1,"),
        QStringLiteral("A005,0,0,,,,,,0312345678,,1000001,東京都千代田区,,,,田中,,,,,,,,,,,,x,,,,,,,,,,1,,surplus"),
    }));
    ASSERT_TRUE(orders.error.isEmpty()) << orders.error.toStdString();
    EXPECT_EQ(orders.reader->Format(), OrderFormat::B2);
    ASSERT_EQ(rows.size(), 5);

    const OrderRow& first = rows[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_TRUE(first.error.isEmpty());
    EXPECT_EQ(first.reference, QStringLiteral("A001"));
    EXPECT_EQ(orders.Cell(first, "用紙"), kPaper);
    // Six digits cannot be a postcode, so a zero is put back in front: 123456 becomes 0123456. The
    // nine-digit phone 312345678 likewise becomes 0312345678.
    EXPECT_EQ(orders.Cell(first, "お届け先 郵便番号"), QStringLiteral("0123456"));
    EXPECT_EQ(orders.Cell(first, "お届け先 電話番号"), QStringLiteral("0312345678"));
    EXPECT_EQ(orders.Cell(first, "お届け先 住所 １"), QStringLiteral("東京都千代田区千代田1-1"));
    // The delivery date 2024/05/20 is cut to month and day, while the shipping date keeps its full
    // form.
    EXPECT_EQ(orders.Cell(first, "お届け 希望日"), QStringLiteral("5/20"));
    EXPECT_EQ(orders.Cell(first, "出荷日"), QStringLiteral("2024/05/17"));
    EXPECT_EQ(orders.Cell(first, "代引金額"), QString());
    // The slot code 1416 is read as 14 to 16 o'clock: the cell holds the slot's number and
    // timeSlot holds the text.
    EXPECT_EQ(orders.Cell(first, "時間帯指定"), QStringLiteral("1"));
    EXPECT_EQ(first.timeSlot, QStringLiteral("14-16時"));
    // Because the row names a sender, the sender is printed, and the sender's apartment column
    // goes to 発送元 住所２.
    EXPECT_EQ(orders.Cell(first, "発送元 印字する"), QStringLiteral("1"));
    EXPECT_EQ(orders.Cell(first, "発送元 住所２"), QStringLiteral("2階"));
    // The count covers one note for the slot and one for each restored zero.
    EXPECT_EQ(first.notes.size(), 3) << first.notes.join(u'|').toStdString();  // the slot, two zeros

    const OrderRow& collect = rows[1];
    EXPECT_TRUE(collect.error.isEmpty()) << collect.error.toStdString();
    // The quoted "12,000" stays one cell, and its comma is dropped from the amount.
    EXPECT_EQ(orders.Cell(collect, "代引金額"), QStringLiteral("12000"));
    // The apartment cell follows the address after a space, and its own comma is kept.
    EXPECT_EQ(orders.Cell(collect, "お届け先 住所 １"), QStringLiteral("大阪府大阪市北区梅田1-2-3 梅田ビル, 501号"));
    // The line break inside the quoted item becomes a space.
    EXPECT_EQ(orders.Cell(collect, "品名 ２"), QStringLiteral("お菓子 詰め合わせ"));
    // 発行枚数 2 becomes the quantity.
    EXPECT_EQ(orders.Cell(collect, "数量"), QStringLiteral("2"));
    // The older code 1214 gives the same kind of slot text, 12-14時.
    EXPECT_EQ(collect.timeSlot, QStringLiteral("12-14時"));
    EXPECT_TRUE(collect.notes.join(u'|').contains(QStringLiteral("用紙にありません")));

    // Each broken row names its offending value in its error: the unknown slot 1300 here, and the
    // amount abc next.
    EXPECT_TRUE(rows[2].error.contains(QStringLiteral("1300")));
    EXPECT_TRUE(rows[3].error.contains(QStringLiteral("abc")));
    // The row with one cell more than the header is refused as well.
    EXPECT_FALSE(rows[4].error.isEmpty());
}

TEST(OrderLists, JoinsAShopifyOrdersLineItemsIntoOneSlip) {
    Orders orders;
    const QString text = kShopifyHeader + QStringLiteral(
        "\n#1001,a@example.com,paid,2,緑茶 100g,800,代金引換,\"2,480.00\",山田 太郎,,西新宿2-8-1,\"都庁ビル 45階\",,新宿区,"
        "'1600023,JP-13,JP,+81 90-1234-5678\n"
        "#1001,,,1,ほうじ茶,500,,,,,,,,,,,,\n"
        "#1001,,,1,急須,2000,,,,,,,,,,,,\n"
        "#1002,b@example.com,paid,1,抹茶,1200,Shopify Payments,1200.00,Taro Suzuki,,梅田1-1,,株式会社鈴木,大阪市北区,"
        "530-0001,Osaka,JP,0612345678\n"
        "#1003,c@example.com,paid,1,ギフト券,1000,Shopify Payments,1000.00,,,,,,,,,,\n");
    // No format is given, so the layout is recognised from the export's header.
    const QVector<OrderRow> rows = orders.Read(text.toUtf8());
    ASSERT_TRUE(orders.error.isEmpty()) << orders.error.toStdString();
    EXPECT_EQ(orders.reader->Format(), OrderFormat::Shopify);
    // Five data rows make three slips, because #1001's three line items become one.
    ASSERT_EQ(rows.size(), 3);

    const OrderRow& tea = rows[0];
    // A joined order takes the line of its first row.
    EXPECT_EQ(tea.line, 2);
    EXPECT_EQ(tea.reference, QStringLiteral("#1001"));
    EXPECT_TRUE(tea.error.isEmpty()) << tea.error.toStdString();
    EXPECT_EQ(orders.Cell(tea, "お届け先 氏名"), QStringLiteral("山田 太郎"));
    // The apostrophe that spreadsheets put before the zip is dropped.
    EXPECT_EQ(orders.Cell(tea, "お届け先 郵便番号"), QStringLiteral("1600023"));
    // The country code +81 is replaced by a 0, and the number's hyphens are kept.
    EXPECT_EQ(orders.Cell(tea, "お届け先 電話番号"), QStringLiteral("090-1234-5678"));
    // The province code JP-13 becomes its prefecture before the city and Address1, and Address2
    // follows after a space.
    EXPECT_EQ(orders.Cell(tea, "お届け先 住所 １"), QStringLiteral("東京都新宿区西新宿2-8-1 都庁ビル 45階"));
    // A quantity above one is written after the item as ×2; the quantity-one items are written
    // bare.
    EXPECT_EQ(orders.Cell(tea, "品名 １"), QStringLiteral("緑茶 100g ×2"));
    EXPECT_EQ(orders.Cell(tea, "品名 ２"), QStringLiteral("ほうじ茶"));
    EXPECT_EQ(orders.Cell(tea, "品名 ３"), QStringLiteral("急須"));
    // Cash on delivery is chosen by the payment method, and "2,480.00" becomes the whole yen 2480.
    EXPECT_EQ(orders.Cell(tea, "代引金額"), QStringLiteral("2480"));

    const OrderRow& osaka = rows[1];
    EXPECT_EQ(osaka.line, 5);
    // The company follows the address, and Osaka becomes 大阪府.
    EXPECT_EQ(orders.Cell(osaka, "お届け先 住所 １"), QStringLiteral("大阪府大阪市北区梅田1-1 株式会社鈴木"));
    // Payment by another method leaves the collect amount empty.
    EXPECT_EQ(orders.Cell(osaka, "代引金額"), QString());
    EXPECT_EQ(orders.Cell(osaka, "お届け先 電話番号"), QStringLiteral("0612345678"));

    // #1003 has no shipping name or address.
    EXPECT_FALSE(rows[2].error.isEmpty());  // nothing to ship
}

TEST(OrderLists, MendsTheProgramsOwnCsvAndRefusesHeadersOfNoFormat) {
    Orders orders;
    // The first row has a six-digit postcode, a ten-digit phone starting with 9 and a name with a
    // character outside CP932. The second row opens a quote that runs to the end of the file.
    const QVector<OrderRow> rows = orders.Read(
        QStringLiteral("用紙,お届け先 郵便番号,お届け先 電話番号,お届け先 氏名\n%1,123456,9012345678,𠮷田\n%1,\"1000001,0312345678,x\n")
            .arg(kPaper)
            .toUtf8());
    ASSERT_TRUE(orders.error.isEmpty());
    EXPECT_EQ(orders.reader->Format(), OrderFormat::Captions);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(orders.Cell(rows[0], "お届け先 郵便番号"), QStringLiteral("0123456"));
    EXPECT_EQ(orders.Cell(rows[0], "お届け先 電話番号"), QStringLiteral("09012345678"));
    // The character CP932 lacks is named in a note rather than refused.
    EXPECT_TRUE(rows[0].notes.join(u'|').contains(QStringLiteral("𠮷")));
    EXPECT_FALSE(rows[1].error.isEmpty());  // a quote never closed

    // Without the お届け先名 column the header matches no layout, and the error names the missing
    // column.
    orders.Read(B2File({}).replace(EncodeCp932(QStringLiteral("お届け先名,")), ""));
    EXPECT_TRUE(orders.error.contains(QStringLiteral("お届け先名"))) << orders.error.toStdString();
    // Forcing the B2 header to be read as OrderFormat::Shopify fails on that layout's missing
    // columns.
    orders.Read(kB2Header.toUtf8(), OrderFormat::Shopify);
    EXPECT_TRUE(orders.error.contains(QStringLiteral("Shipping Zip")));
    // An empty file has no header, so it gives an error.
    orders.Read(QByteArray());
    EXPECT_FALSE(orders.error.isEmpty());
}

TEST(OrderLists, ReadsFilesLongerThanOnePieceRowByRow) {
    Orders orders;
    QString text = QStringLiteral("用紙,お届け先 氏名\r\n");
    // Each record spans two physical lines through a quoted CRLF and holds a comma, so records
    // straddle the reader's piece boundaries.
    const int count = 30000;  // about 2 MB: more than one piece of the reader
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1,\"名前 %2\r\n二行目, です\"\r\n").arg(kPaper).arg(i);
    const QVector<OrderRow> rows = orders.Read(EncodeCp932(text));
    ASSERT_EQ(rows.size(), count);
    // Each record takes two lines: the last of 30000 starts at 2 + 2 × 29999 = 60000.
    EXPECT_EQ(rows.last().line, 2 + 2 * (count - 1));
    // values holds the cell as read, with its quoted CRLF and comma intact.
    EXPECT_EQ(rows.last().values[1], QStringLiteral("名前 %1\r\n二行目, です").arg(count - 1));
}

TEST(OrderLists, ARowCutShortIsRefusedInEveryFormat) {
    // Each file ends inside its last row, after the recipient's name: the row has fewer cells
    // than the header and must not become a slip without its items and shipper.
    const QString b2Row = QStringLiteral("A1,0,0,,,,,,0312345678,,1000001,東京都千代田区千代田1-1,,,,佐藤 花子,,,,,,,,,,,,りんご,,,,,,,,,,1,");
    const QString shopifyRow = QStringLiteral("#1,a@example.com,paid,1,緑茶,800,Shopify Payments,800.00,山田 太郎,,西新宿2-8-1,,,新宿区,1600023,JP-13,JP,0312345678");
    const QString captionRow = QStringLiteral("%1,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご").arg(kPaper);
    // section keeps cells 0 to 15, which ends each cut row at the recipient's name; the caption
    // row is cut after the name in the same way.
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"B2", B2File({b2Row, b2Row.section(u',', 0, 15).replace(QStringLiteral("A1"), QStringLiteral("A2"))})},
        {"Shopify", (kShopifyHeader + u'\n' + shopifyRow + u'\n' +
                     shopifyRow.section(u',', 0, 10).replace(QStringLiteral("#1"), QStringLiteral("#2")) + u'\n').toUtf8()},
        {"captions", (QStringLiteral("用紙,お届け先 郵便番号,お届け先 住所 １,お届け先 氏名,品名 １\n") + captionRow + u'\n' +
                      captionRow.section(u',', 0, 3)).toUtf8()},
    };
    for (const auto& c : cases) {
        Orders orders;
        const QVector<OrderRow> rows = orders.Read(c.file);
        ASSERT_EQ(rows.size(), 2) << c.what << orders.error.toStdString();
        EXPECT_TRUE(rows[0].error.isEmpty()) << c.what << rows[0].error.toStdString();
        EXPECT_EQ(rows[1].line, 3) << c.what;
        EXPECT_TRUE(rows[1].error.contains(QStringLiteral("列の数が見出しより少なく"))) << c.what << rows[1].error.toStdString();
    }
}

TEST(OrderLists, EmptyAddressesAreFilledFromThePostcodeBeforeTheRowIsChecked) {
    // The shipped index, opened from the source tree.
    const std::shared_ptr<const PostcodeIndex> index = PostcodeIndex::Open(SourcePath(QStringLiteral("postcodes/postcode.idx")));
    ASSERT_TRUE(index);
    // %2 is the postcode, the address cell is left empty, and %3 is the apartment, which is placed
    // after the filled address.
    const QString b2 = QStringLiteral("%1,0,0,,,,,,0312345678,,%2,,%3,,,佐藤 花子,,,,,,,,,,,,りんご,,,,,,,,,,1,");
    const QString shopify = QStringLiteral("%1,a@example.com,paid,1,緑茶,800,Shopify Payments,800.00,山田 太郎,,,%3,,,%2,JP-27,JP,0612345678");
    // A known postcode, a postcode stripped of its leading zero, one the index does not hold.
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"B2", B2File({b2.arg(QStringLiteral("A1"), QStringLiteral("5300001"), QStringLiteral("梅田ビル")),
                       b2.arg(QStringLiteral("A2"), QStringLiteral("600042"), QString()),
                       b2.arg(QStringLiteral("A3"), QStringLiteral("9999999"), QString())})},
        {"Shopify", (kShopifyHeader + u'\n' + shopify.arg(QStringLiteral("#1"), QStringLiteral("530-0001"), QStringLiteral("梅田ビル")) +
                     u'\n' + shopify.arg(QStringLiteral("#2"), QStringLiteral("'600042"), QString()) + u'\n' +
                     shopify.arg(QStringLiteral("#3"), QStringLiteral("9999999"), QString()) + u'\n').toUtf8()},
    };
    for (const auto& c : cases) {
        Orders orders;
        // Without the index, today's refusal.
        EXPECT_FALSE(orders.Read(c.file).value(0).error.isEmpty()) << c.what;

        // Read has already written the file, so the reader is reopened on it. FillAddressesFrom is
        // set before the first Next, so each row is filled before it is checked.
        QFile file(orders.dir.filePath(QStringLiteral("orders.csv")));
        orders.reader = OpenOrders(file.fileName(), std::nullopt, kPaper, {}, &orders.error);
        ASSERT_TRUE(orders.reader) << c.what;
        orders.reader->FillAddressesFrom(index);
        QVector<OrderRow> rows;
        while (std::optional<OrderRow> row = orders.reader->Next()) rows << *row;
        ASSERT_EQ(rows.size(), 3) << c.what;
        EXPECT_TRUE(rows[0].error.isEmpty()) << c.what << rows[0].error.toStdString();
        // 5300001 fills the town, and the apartment follows after a space.
        EXPECT_EQ(orders.Cell(rows[0], "お届け先 住所 １"), QStringLiteral("大阪府大阪市北区梅田 梅田ビル")) << c.what;
        EXPECT_TRUE(rows[1].error.isEmpty()) << c.what << rows[1].error.toStdString();
        // 600042 first regains its leading zero as 0600042 and is then found.
        EXPECT_TRUE(orders.Cell(rows[1], "お届け先 住所 １").startsWith(QStringLiteral("北海道札幌市"))) << c.what;
        // 9999999 is not in the index: the row keeps its refusal, and a note says why nothing was
        // filled.
        EXPECT_FALSE(rows[2].error.isEmpty()) << c.what;
        EXPECT_TRUE(rows[2].notes.contains(QStringLiteral("〒999-9999 は郵便番号データにないため、住所を埋めていません")))
            << c.what << rows[2].notes.join(u'|').toStdString();
    }
}

TEST(OrderLists, RowsOfOneFileThatRepeatAnOrderOrAWholeSlipAreNoted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orders.csv"));
    const QString row = QStringLiteral("%1,0,0,,,,,,0312345678,,1000001,東京都千代田区千代田1-1,,,,%2,,,,,,,,,,,,りんご,,,,,,,,,,1,");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 3 repeats 2's order number with another name; 5 repeats 4's slip under another number.
    file.write(B2File({row.arg(QStringLiteral("A1"), QStringLiteral("佐藤 花子")), row.arg(QStringLiteral("A1"), QStringLiteral("佐藤 一郎")),
                       row.arg(QStringLiteral("A2"), QStringLiteral("鈴木 次郎")), row.arg(QStringLiteral("A3"), QStringLiteral("鈴木 次郎"))}));
    file.close();
    QVector<BatchSlip> slips;
    // Format is recognised, the paper is kPaper and the last option is null; every slip goes to
    // the callback, and the returned list is expected to be empty.
    EXPECT_TRUE(ForEachSlip({path}, {std::nullopt, kPaper, {}, nullptr}, [&](const BatchSlip& s) { slips << s; }).isEmpty());
    // Repeats are noted, not dropped, so all four slips arrive.
    ASSERT_EQ(slips.size(), 4);
    EXPECT_EQ(slips[0].orderNumber, QStringLiteral("A1"));
    EXPECT_TRUE(slips[0].notes.isEmpty() && slips[2].notes.isEmpty());
    // The note on the repeated order number points to the line where that number first appeared.
    EXPECT_TRUE(slips[1].notes.join(u'|').contains(QStringLiteral("注文番号 A1 は 2 行目と同じです"))) << slips[1].notes.join(u'|').toStdString();
    EXPECT_TRUE(slips[3].notes.join(u'|').contains(QStringLiteral("4 行目と同じ内容です"))) << slips[3].notes.join(u'|').toStdString();
}

TEST(OrderFixUps, RestoresLeadingZerosOnly) {
    struct Case {
        const char* in;
        const char* postcode;
        const char* phone;
    };
    // Each input goes through both functions. Postcodes gain a zero only at six digits, and phones
    // gain one only at nine or ten digits. Full-width digits become half-width only as a phone. A
    // hyphenated number is left alone, and +81 is replaced by a zero.
    const Case cases[] = {
        {"123456", "0123456", "123456"},         {"1234567", "1234567", "1234567"},
        {"９０１２３４５６７８", "９０１２３４５６７８", "09012345678"}, {"312345678", "312345678", "0312345678"},
        {"03-1234-5678", "03-1234-5678", "03-1234-5678"}, {"+81312345678", "+81312345678", "0312345678"},
    };
    for (const Case& c : cases) {
        QStringList notes;
        EXPECT_EQ(RestorePostcode(QString::fromUtf8(c.in), &notes, {}), QString::fromUtf8(c.postcode)) << c.in;
        EXPECT_EQ(RestorePhone(QString::fromUtf8(c.in), &notes, {}), QString::fromUtf8(c.phone)) << c.in;
    }
}

TEST(OrderFixUps, SplitsAddressesAtSensiblePointsWithinTheWidth) {
    QString error;
    // The address is cut at the boundaries of prefecture, ward and building, not mid-word, and
    // each line stays within 20 full-width characters.
    EXPECT_EQ(SplitAddress(QStringLiteral("京都府京都市中京区河原町通三条上る恵比須町427 京都ロイヤルビル8階"), {}, {}, 20, &error),
              (QStringList{"京都府京都市中京区", "河原町通三条上る恵比須町427", "京都ロイヤルビル8階"}));
    EXPECT_TRUE(error.isEmpty());
    // The second argument follows the first on the same line after a space when it fits, and the
    // third takes the next line; a line left over is empty.
    EXPECT_EQ(SplitAddress(QStringLiteral("北海道札幌市中央区北1条西2丁目"), QStringLiteral("札幌ビル"), QStringLiteral("株式会社トバロ"), 25, &error),
              (QStringList{"北海道札幌市中央区北1条西2丁目 札幌ビル", "株式会社トバロ", ""}));
    // At width 11, the prefecture, district and town just fill the first line.
    EXPECT_EQ(SplitAddress(QStringLiteral("長野県北佐久郡軽井沢町大字軽井沢1-1"), {}, {}, 11, &error),
              (QStringList{"長野県北佐久郡軽井沢町", "大字軽井沢1-1", ""}));
    EXPECT_TRUE(error.isEmpty());
    // A segment longer than a line is cut where the next character would pass the width; a
    // half-width character is half.
    EXPECT_EQ(SplitAddress(QStringLiteral("ABCDEFGHIJあいうえ"), {}, {}, 4, &error), (QStringList{"ABCDEFGH", "IJあいう", "え"}));
    EXPECT_EQ(SplitAddress(QStringLiteral("ｱｲｳｴｵｶｷｸｹ"), {}, {}, 2, &error), (QStringList{"ｱｲｳｴ", "ｵｶｷｸ", "ｹ"}));
    EXPECT_TRUE(error.isEmpty());
    // 40 plus 30 full-width characters cannot fit in three lines of 20, so an error is set.
    SplitAddress(QString(40, QChar(u'あ')), QString(30, QChar(u'い')), {}, 20, &error);
    EXPECT_FALSE(error.isEmpty());
}

TEST(OrderFixUps, JoinsItemsBeyondTheLinesAndCountsWhatStillDoesNotFit) {
    QStringList notes;
    // Two items fit in four lines, so they are returned unchanged and with no note.
    EXPECT_EQ(FitItems({"a", "b"}, 4, 12, &notes), (QStringList{"a", "b"}));
    EXPECT_TRUE(notes.isEmpty());
    // Five items for four lines are joined with 、 as far as the width of 12 allows, and one note
    // records the joining.
    EXPECT_EQ(FitItems({"りんご", "みかん", "ぶどう", "もも", "なし"}, 4, 12, &notes), (QStringList{"りんご、みかん、ぶどう", "もも、なし"}));
    EXPECT_EQ(notes.size(), 1);
    notes.clear();
    const QStringList fitted = FitItems({"りんご一箱", "みかん一箱", "ぶどう一箱", "もも一箱", "なし一箱", "かき一箱"}, 2, 6, &notes);
    // With only two lines of width 6, the last line keeps one item and counts the rest, from ぶどう一箱
    // to かき一箱, as ほか4点; the note gives the same count.
    EXPECT_EQ(fitted, (QStringList{"りんご一箱", "みかん一箱、ほか4点"}));
    EXPECT_TRUE(notes.join(u'|').contains(QStringLiteral("4 点")));
}

TEST(OrderFixUps, NamesEachCharacterTheCodePageLacksOnceInTheOrderMet) {
    const struct {
        QStringList texts;
        QStringList named;  // as the notes name them
    } cases[] = {
        // ASCII, a question mark of the text itself, NEC's and IBM's extensions: all in the code page.
        {{QStringLiteral("A-1 ~\\?"), QStringLiteral("髙橋 ①㈱"), QStringLiteral("京都府京都市")}, {}},
        {{QStringLiteral("Café ⓐ"), QStringLiteral("ⓐ😀?"), QStringLiteral("😀")},
         {QStringLiteral("「é」(U+00E9)"), QStringLiteral("「ⓐ」(U+24D0)"), QStringLiteral("「😀」(U+1F600)")}},
        {{QStringLiteral("ｶﾞ ＡＢ ¥"), QStringLiteral("𠮷野家")}, {QStringLiteral("「𠮷」(U+20BB7)")}},
    };
    for (const auto& c : cases) {
        // Asked twice: what is known of a character after the first time gives the same answer.
        for (int time = 0; time < 2; ++time) {
            QStringList notes;
            // The same character met again, such as ⓐ here, is named only once, in the order it
            // was first met.
            NoteCharactersOutsideCp932(c.texts, &notes);
            QStringList named;
            for (const QString& note : notes) {
                EXPECT_TRUE(note.endsWith(QStringLiteral(" はシフトJISにない文字です"))) << note.toStdString();
                // The part before the first space is the character and its code point, as in
                // 「é」(U+00E9).
                named << note.section(u' ', 0, 0);
            }
            EXPECT_EQ(named, c.named) << c.texts.join(u'|').toStdString();
        }
    }
}

}  // namespace
