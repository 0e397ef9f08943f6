/*
 * Exercises the postcode data: reading the source files in both layouts, zipped or unpacked, and
 * building an index with BuildPostcodeIndex. It then opens the index with PostcodeIndex::Open and
 * checks the lookups made on it. Reading refuses a bad file by throwing AppError, whose message
 * the Refusal helper returns. Open instead gives no index and fills an error string. SampleIndex
 * builds a fresh index from the two sample zips before each of its tests, and the final test
 * rebuilds the shipped index from its sources and compares them byte for byte.
 */
#include "base/AppError.h"
#include "postcode/PostcodeData.h"
#include "postcode/PostcodeIndex.h"
#include "postcode/PostcodeIndexWriter.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sample files live under the source tree, not the build folder.
QString Sample(const QString& name) { return SourcePath(QStringLiteral("tests/postcode/data/") + name); }

// An unopenable file reads as empty bytes, so a missing sample shows up as a failed comparison.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the AppError the call throws; empty when it throws none.
template <typename Fn>
QString Refusal(Fn&& call) {
    // Only AppError is caught; any other exception escapes the test.
    try {
        call();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

// The index of both hand-made files, in a temporary folder.
struct SampleIndex : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<PostcodeIndex> index;
    void SetUp() override {
        const QString path = dir.filePath(QStringLiteral("postcode.idx"));
        // Both the residential and the business sample go into one index; the second argument is
        // passed as null.
        BuildPostcodeIndex({Sample(QStringLiteral("utf_ken_all_sample.zip")), Sample(QStringLiteral("jigyosyo_sample.zip"))},
                           nullptr, path);
        QString error;
        index = PostcodeIndex::Open(path, &error);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely
        // on index.
        ASSERT_TRUE(index) << error.toStdString();
    }
    QStringList Addresses(const QString& code) const {
        QStringList out;
        for (const PostcodeEntry& e : index->Find(code))
            out << e.Address() + (e.business.isEmpty() ? QString() : u'/' + e.business);
        return out;
    }
};

TEST(PostcodeData, TownNotesAreNoPartOfTheAddress) {
    const struct {
        const char16_t* field;
        const char16_t* town;
    } cases[] = {
        {u"以下に掲載がない場合", u""},
        {u"境町の次に番地がくる場合", u""},
        {u"南箕輪村一円", u""},
        {u"大通西（１～１９丁目）", u"大通西"},
        {u"西新宿（次のビルを除く）", u"西新宿"},
        {u"西新宿新宿アイランドタワー（地階・階層不明）", u"西新宿新宿アイランドタワー"},
        {u"大江（１丁目、２丁目「６５１、６６２、６６８番地」以外、３丁目５、", u"大江"},  // never closed
        {u"上大阪町", u"上大阪町"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanTownField(QString::fromUtf16(c.field)), QString::fromUtf16(c.town)) << QString::fromUtf16(c.field).toStdString();
}

TEST(PostcodeData, BothLayoutsReadZippedOrUnpacked) {
    for (const char* name : {"KEN_ALL_SAMPLE.CSV", "utf_ken_all_sample.zip"}) {
        const PostcodeFile file = ReadPostcodeFile(Sample(QString::fromLatin1(name)));
        EXPECT_FALSE(file.business);
        // 14 lines, the split row of 0482402 joined.
        ASSERT_EQ(file.rows.size(), 13) << name;
        EXPECT_EQ(file.rows[1].code, QStringLiteral("0482402"));
        EXPECT_EQ(file.rows[1].town, QStringLiteral("大江"));
    }
    // The date is checked only on the zipped file.
    EXPECT_EQ(ReadPostcodeFile(Sample(QStringLiteral("utf_ken_all_sample.zip"))).date, QDate(2026, 1, 30));
    for (const char* name : {"JIGYOSYO_SAMPLE.CSV", "jigyosyo_sample.zip"}) {
        const PostcodeFile file = ReadPostcodeFile(Sample(QString::fromLatin1(name)));
        EXPECT_TRUE(file.business);
        ASSERT_EQ(file.rows.size(), 2) << name;  // Shift_JIS, decoded
        EXPECT_EQ(file.rows[0].business, QStringLiteral("日本郵便　株式会社"));
        EXPECT_EQ(file.rows[0].town, QStringLiteral("大手町２丁目３－１"));
    }
}

TEST(PostcodeData, FilesThatAreNotJapanPostsAreRefusedWithTheirNameAndLine) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QByteArray broken = Bytes(Sample(QStringLiteral("KEN_ALL_SAMPLE.CSV")));
    broken.replace("\"5300001\",", "");  // the last row loses its code
    const QString brokenPath = write(QStringLiteral("broken.csv"), broken);
    EXPECT_EQ(Refusal([&] { ReadPostcodeFile(brokenPath); }),
              QStringLiteral("broken.csv の 14 行目が郵便番号データの形になっていません"));

    QByteArray truncated = Bytes(Sample(QStringLiteral("utf_ken_all_sample.zip")));
    truncated.chop(40);
    // A slip CSV, an empty file and an image, each given a zip or CSV name, are all refused as not
    // being postcode data.
    const QString cases[] = {
        write(QStringLiteral("slips.csv"), Bytes(SourcePath(QStringLiteral("forms/sample-delivery.csv")))),
        write(QStringLiteral("empty.zip"), QByteArray()),
        write(QStringLiteral("scan.zip"), Bytes(SourcePath(QStringLiteral("forms/delivery_178x108.jpg")))),
    };
    for (const QString& path : cases)
        EXPECT_TRUE(Refusal([&] { ReadPostcodeFile(path); }).contains(QStringLiteral("日本郵便の郵便番号データ")))
            << path.toStdString();
    const QString truncatedPath = write(QStringLiteral("utf_ken_all.zip"), truncated);
    // A zip cut short by 40 bytes is reported as broken, not as foreign.
    EXPECT_EQ(Refusal([&] { ReadPostcodeFile(truncatedPath); }), QStringLiteral("utf_ken_all.zip は壊れているため読めません"));
}

TEST_F(SampleIndex, EveryCodeGivesAllItsPlacesWithoutNotes) {
    // The index keeps the date read from the sample data.
    EXPECT_EQ(index->date(), QDate(2026, 1, 30));
    const struct {
        const char* code;
        QStringList addresses;
    } cases[] = {
        {"4980000", {QStringLiteral("愛知県弥富市"), QStringLiteral("三重県桑名郡木曽岬町")}},
        {"604-8002", {QStringLiteral("京都府京都市中京区木屋町通三条下る石屋町"), QStringLiteral("京都府京都市中京区先斗町通三条下る石屋町")}},
        {"0600042", {QStringLiteral("北海道札幌市中央区大通西")}},
        {"0482402", {QStringLiteral("北海道余市郡仁木町大江")}},
        {"1600023", {QStringLiteral("東京都新宿区西新宿")}},
        {"3060433", {QStringLiteral("茨城県猿島郡境町")}},
        {"1008798", {QStringLiteral("東京都千代田区大手町２丁目３－１/日本郵便　株式会社")}},
        {"6048571", {QStringLiteral("京都府京都市中京区寺町通御池上る上本能寺前町４８８/京都市役所")}},
        {"1000000", {}},
        {"9999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Addresses(QString::fromLatin1(c.code)), c.addresses) << c.code;
}

TEST_F(SampleIndex, PostcodesAreReadInTheFormsPeopleTypeThem) {
    // Full-width digits, the 〒 mark, hyphens and spaces are all accepted, as long as seven digits
    // remain.
    for (const char16_t* typed : {u"6048001", u"604-8001", u"６０４－８００１", u"〒604-8001", u" 604 8001 "})
        EXPECT_EQ(PostcodeDigits(QString::fromUtf16(typed)), QStringLiteral("6048001")) << QString::fromUtf16(typed).toStdString();
    // Six or eight digits, a letter or nothing at all give an empty result.
    for (const char16_t* typed : {u"604800", u"60480011", u"604-800a", u""})
        EXPECT_EQ(PostcodeDigits(QString::fromUtf16(typed)), QString()) << QString::fromUtf16(typed).toStdString();
    EXPECT_EQ(FormatPostcode(QStringLiteral("6048001")), QStringLiteral("604-8001"));
}

TEST_F(SampleIndex, AnAddressGivesTheCodesOfItsLongestMatch) {
    const auto codes = [&](const QString& address) {
        QStringList out;
        for (const PostcodeEntry& e : index->FindAddress(address)) out << e.code;
        return out;
    };
    // The town match wins over the city, and the house number after it is ignored.
    EXPECT_EQ(codes(QStringLiteral("京都府京都市中京区上大阪町１２")), QStringList{QStringLiteral("6048001")});
    // A missing prefecture and a space inside the address still match.
    EXPECT_EQ(codes(QStringLiteral("京都市中京区 上大阪町")), QStringList{QStringLiteral("6048001")});
    // No town of the city matches: the city's code, never the business at that address.
    EXPECT_EQ(codes(QStringLiteral("京都府京都市中京区寺町通御池上る上本能寺前町４８８")), QStringList{QStringLiteral("6040000")});
    // The prefecture and town match even though the district between them is missing.
    EXPECT_EQ(codes(QStringLiteral("三重県木曽岬町西対海地")), QStringList{QStringLiteral("4980000")});
    EXPECT_EQ(codes(QStringLiteral("大阪府大阪市北区梅田1-2-3")), QStringList{QStringLiteral("5300001")});
    EXPECT_EQ(codes(QStringLiteral("東京都新宿区西新宿新宿アイランドタワー")),
              (QStringList{QStringLiteral("1636090")}));
    // An address absent from the samples gives no codes.
    EXPECT_TRUE(codes(QStringLiteral("沖縄県那覇市")).isEmpty());
}

TEST_F(SampleIndex, AMismatchNamesThePlacesOfTheCode) {
    const struct {
        const char* code;
        const char16_t* address1;
        const char16_t* note;
    } cases[] = {
        {"6048001", u"京都府京都市中京区上大阪町", u""},
        {"6048001", u"京都市中京区上大阪町", u""},
        {"6048001", u"京都府", u""},  // the city on the next line
        {"6048001", u"", u""},
        {"9999999", u"京都府京都市中京区", u""},  // not in the data: nothing to compare
        {"4980000", u"三重県木曽岬町", u""},
        {"6048001", u"大阪府大阪市北区梅田", u"郵便番号と住所が一致しません：〒604-8001 は京都府京都市中京区です"},
        {"4980000", u"愛知県名古屋市", u"郵便番号と住所が一致しません：〒498-0000 は愛知県弥富市、三重県桑名郡木曽岬町です"},
    };
    // An empty note means the address does not contradict the code. A mismatch lists every place
    // the code covers, joined with 、.
    for (const auto& c : cases)
        EXPECT_EQ(PostcodeMismatch(index.get(), QString::fromLatin1(c.code), QString::fromUtf16(c.address1)),
                  QString::fromUtf16(c.note))
            << c.code << " " << QString::fromUtf16(c.address1).toStdString();
    // With no index there is nothing to compare, so nothing is reported.
    EXPECT_EQ(PostcodeMismatch(nullptr, QStringLiteral("6048001"), QStringLiteral("大阪府")), QString());
}

TEST(PostcodeIndexFile, ADamagedOrForeignFileIsNoIndex) {
    QTemporaryDir dir;
    const QString built = dir.filePath(QStringLiteral("good.idx"));
    BuildPostcodeIndex({Sample(QStringLiteral("KEN_ALL_SAMPLE.CSV"))}, nullptr, built);
    QByteArray cut = Bytes(built);
    // Half of a good index, a zip and a bare eight-byte string are each refused with the same
    // message.
    cut.chop(cut.size() / 2);
    for (const QByteArray& bytes : {cut, Bytes(Sample(QStringLiteral("utf_ken_all_sample.zip"))), QByteArray("TBRPOST1")}) {
        QFile file(dir.filePath(QStringLiteral("bad.idx")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString error;
        EXPECT_FALSE(PostcodeIndex::Open(file.fileName(), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("郵便番号の索引ではありません"))) << error.toStdString();
    }
    // A missing file gives no index; its error text is not checked.
    EXPECT_FALSE(PostcodeIndex::Open(dir.filePath(QStringLiteral("missing.idx"))));
}

// The shipped index is what the converter makes of its committed source files, and holds every
// row of them as published.
TEST(ShippedPostcodes, TheIndexHoldsEveryRowOfItsSource) {
    const QString folder = SourcePath(QStringLiteral("postcodes/"));
    const QStringList sources{folder + QStringLiteral("utf_ken_all.zip"), folder + QStringLiteral("jigyosyo.zip")};
    auto shipped = PostcodeIndex::Open(folder + QStringLiteral("postcode.idx"));
    ASSERT_TRUE(shipped);
    QTemporaryDir dir;
    const QString rebuilt = dir.filePath(QStringLiteral("postcode.idx"));
    // The source taken from the shipped index is passed in, so the rebuilt file can equal the
    // shipped one byte for byte.
    BuildPostcodeIndex(sources, nullptr, rebuilt, shipped->source());
    EXPECT_TRUE(Bytes(rebuilt) == Bytes(folder + QStringLiteral("postcode.idx")));

    int rows = 0;
    for (const QString& source : sources) {
        // Every published row must appear among the entries found for its code.
        for (const PostcodeRow& row : ReadPostcodeFile(source).rows) {
            const PostcodeEntry want{row.code, row.prefecture, row.city, row.town, row.business};
            const QVector<PostcodeEntry> found = shipped->Find(row.code);
            ASSERT_TRUE(found.contains(want)) << row.code.toStdString() << " " << want.Address().toStdString();
            ++rows;
        }
    }
    // The count shows that the full national data was read, not a sample.
    EXPECT_GT(rows, 140000);
    EXPECT_EQ(shipped->date(), QDate(2025, 10, 1));
}

}  // namespace
