#include "documents/CsvSlips.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "documents/SavedDocument.h"
#include "layout/PaperList.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvSlips, ReadsQuotedFieldsAndKnowsWhereEachRowStarts) {
    const CsvTable table = ParseCsv(QStringLiteral(
        "用紙,宛名,但し\r\n"
        "A, 山田商店 ,\"品代, 送料\"\r\n"
        "\r\n"
        "B,\"二行\r\nの\"\"宛名\"\"\",x\n"
        "C,last,\"z\"\n"));
    ASSERT_TRUE(table.error.isEmpty());
    EXPECT_EQ(table.header, (QStringList{"用紙", "宛名", "但し"}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0].line, 2);
    EXPECT_EQ(table.rows[0].fields, (QStringList{"A", "山田商店", "品代, 送料"}));
    EXPECT_EQ(table.rows[1].line, 4);
    EXPECT_EQ(table.rows[1].fields, (QStringList{"B", "二行\r\nの\"宛名\"", "x"}));
    EXPECT_EQ(table.rows[2].line, 6);
    EXPECT_EQ(table.rows[2].fields, (QStringList{"C", "last", "z"}));
    for (const CsvRecord& row : table.rows) EXPECT_TRUE(row.refusal.isEmpty());
}

TEST(CsvSlips, AQuoteNeverClosedRefusesItsRowOnly) {
    const CsvTable table = ParseCsv(QStringLiteral("用紙,宛名\nA,good\nB,\"open\nC,swallowed\n"));
    ASSERT_TRUE(table.error.isEmpty());
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_TRUE(table.rows[0].refusal.isEmpty());
    EXPECT_EQ(table.rows[1].line, 3);
    EXPECT_FALSE(table.rows[1].refusal.isEmpty());
    EXPECT_FALSE(ParseCsv(QString()).error.isEmpty());
    EXPECT_FALSE(ParseCsv(QStringLiteral("\"用紙,宛名\n")).error.isEmpty());
}

TEST(CsvSlips, ReadsUtf8WithAndWithoutMarkAndCodePage932) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("用紙,お届け先 氏名\r\n配送伝票（178×108）,髙橋 様\r\n");
    const QByteArray withMark = "\xEF\xBB\xBF" + text.toUtf8();
    for (const QByteArray& bytes : {withMark, text.toUtf8(), Cp932(text)}) {
        QFile file(dir.filePath(QStringLiteral("batch.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const CsvTable table = ReadCsvFile(file.fileName());
        ASSERT_TRUE(table.error.isEmpty());
        ASSERT_EQ(table.rows.size(), 1);
        EXPECT_EQ(table.header[1], QStringLiteral("お届け先 氏名"));
        EXPECT_EQ(table.rows[0].fields[1], QStringLiteral("髙橋 様"));
    }
    EXPECT_FALSE(ReadCsvFile(dir.filePath(QStringLiteral("missing.csv"))).error.isEmpty());
}

// A file larger than the piece the reader takes at a time is read in pieces: its records are those
// of the same bytes read whole, quoted line breaks across a piece's end included, and its encoding is
// told by the whole file (the only character beyond ASCII in code page 932 comes last).
TEST(CsvSlips, AFileOfManyPiecesReadsAsTheSameBytesReadWhole) {
    QString text = QStringLiteral("用紙,宛名,但し\r\n");
    for (int i = 0; text.size() < 1300000; ++i) text += QStringLiteral("A,name %1,\"two\r\nlines, %1\"\r\n").arg(i);
    text += QStringLiteral("B,髙橋 様,x\r\n");
    QTemporaryDir dir;
    for (const QByteArray& bytes : {text.toUtf8(), Cp932(text)}) {
        QFile file(dir.filePath(QStringLiteral("big.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QString error;
        const std::unique_ptr<CsvRecordReader> pieces = CsvRecordReader::Open(file.fileName(), &error);
        ASSERT_TRUE(pieces) << error.toStdString();
        const std::unique_ptr<CsvRecordReader> whole = CsvRecordReader::FromBytes(bytes);
        int records = 0;
        for (;;) {
            const std::optional<CsvRecord> a = pieces->Next(), b = whole->Next();
            ASSERT_EQ(a.has_value(), b.has_value());
            if (!a) break;
            ASSERT_EQ(a->line, b->line);
            ASSERT_EQ(a->fields, b->fields);
            ++records;
            if (a->fields[0] == u'B') EXPECT_EQ(a->fields[1], QStringLiteral("髙橋 様"));
        }
        EXPECT_GT(records, 30000);
    }
}

TEST(CsvSlips, CaptionsMatchWhateverTheirBlanksAndWidths) {
    const CsvColumns columns = ColumnsOf({"お届け先住所1", "用紙", "お届け先　郵便番号", "発送元 住所 1", "金額"});
    ASSERT_TRUE(columns.error.isEmpty()) << columns.error.toStdString();
    EXPECT_EQ(columns.paper, 1);
    EXPECT_EQ(CsvFields()[columns.fields[0]].caption, QStringLiteral("お届け先 住所 １"));
    EXPECT_EQ(CsvFields()[columns.fields[2]].caption, QStringLiteral("お届け先 郵便番号"));
    EXPECT_EQ(CsvFields()[columns.fields[3]].caption, QStringLiteral("発送元 住所１"));

    for (const QStringList& header : {QStringList{"用紙", "住所"}, QStringList{"用紙", "宛名", "宛 名"}, QStringList{"宛名"}})
        EXPECT_FALSE(ColumnsOf(header).error.isEmpty()) << header.join(',').toStdString();
}

// A started session over the sample forms.
struct CsvRows : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    WorkingDirectory cwd{t.dir.path()};

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        s.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(9, 5)); };
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
    }
    QStringList Page() const {
        return s.CurrentPaperKind == PaperKind::Delivery ? DeliveryDocumentLines(s) : ReceiptDocumentLines(s);
    }
    QStringList Lines(const QStringList& header, const QStringList& row, QString* refusal) {
        const CsvColumns columns = ColumnsOf(header);
        EXPECT_TRUE(columns.error.isEmpty());
        return DocumentLinesOfRow(s, Page(), columns, row, refusal);
    }
};

TEST_F(CsvRows, ARowFillsItsCellsIntoThePagesOwnDocument) {
    t.controls.Activate(QStringLiteral("ComboBox3"), 2);  // a delivery paper
    const QStringList page = Page();
    QString refusal;
    const QStringList lines = Lines({"用紙", "お届け先 氏名", "代引金額", "お届け 希望日", "時間帯指定", "宛名", "品名 ２"},
                                    {"配送伝票（178×108）", " 山田 様 ", "１２,３４５", "5/20", "1", "receipt only", ""},
                                    &refusal);
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    ASSERT_EQ(lines.size(), page.size());
    QStringList expected = page;
    expected[9] = QStringLiteral("山田 様");
    expected[16] = QStringLiteral("１２３４５");
    expected[3] = QStringLiteral("5月20日");
    expected[4] = QStringLiteral("1");
    EXPECT_EQ(lines, expected);  // the receipt's column and the empty cell leave the page as it is
}

// An amount alone is split at the standard rate as the preview splits it, so that reading the
// document keeps one rate and the amount; given tax amounts are left as they are.
TEST_F(CsvRows, AnAmountWithoutTaxAmountsIsSplitAsThePreviewSplitsIt) {
    QString refusal;
    const QStringList given = Lines({"用紙", "金額", "軽減税率 税抜金額", "軽減税率 消費税額"}, {"x", "1080", "1000", "80"}, &refusal);
    EXPECT_EQ(given.mid(9), (QStringList{"10", "", "", "8", "1000", "80"}));

    const QStringList lines = Lines({"用紙", "宛名", "金額"}, {"x", "山田商店", "55,000"}, &refusal);
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.mid(9), (QStringList{"10", "50,000", "5,000", "8", "", ""}));
    ReadReceiptDocument(s, lines);
    EXPECT_FALSE(t.controls.Checked(QStringLiteral("CheckBox11")));  // "あり"
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit1")), QStringLiteral("55000"));

    // Full-width digits are split alike.
    const QStringList wide = Lines({"用紙", "金額"}, {"x", "５５，０００"}, &refusal);
    EXPECT_EQ(wide.mid(6, 1), QStringList{"５５０００"});
    EXPECT_EQ(wide.mid(9), (QStringList{"10", "50,000", "5,000", "8", "", ""}));
}

// A number's digits go in as written, as if typed, so that full-width digits print full width as
// they do from the window; only the thousands commas go. The tax fields, which the window reads
// in half width only, take half-width digits.
TEST_F(CsvRows, NumbersKeepTheirDigitsAsWritten) {
    const struct {
        int paper;
        const char* caption;
        const char* cell;
        int line;
        const char* written;
    } cases[] = {
        {2, "代引金額", "１２３４５６７", 17, "１２３４５６７"},
        {2, "代引金額", "１，２３４", 17, "１２３４"},
        {2, "数量", "２", 16, "２"},
        {0, "金額", "１２，３４５", 7, "１２３４５"},
        {0, "一般税率 税率", "１０", 10, "10"},
        {0, "軽減税率 税抜金額", "１，０００", 14, "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        t.controls.Activate(QStringLiteral("ComboBox3"), c.paper);
        QString refusal;
        const QStringList lines = Lines({"用紙", QString::fromUtf8(c.caption)}, {"x", QString::fromUtf8(c.cell)}, &refusal);
        ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        EXPECT_EQ(lines.value(c.line - 1), QString::fromUtf8(c.written));
    }
}

// The sample batches leave "様" to the forms, which print it after the name.
TEST(CsvSlips, SampleNamesLeaveTheHonorificToTheForm) {
    for (const char* file : {"forms/sample-delivery.csv", "forms/sample-receipt.csv"}) {
        const CsvTable table = ReadCsvFile(SourcePath(QString::fromLatin1(file)));
        ASSERT_TRUE(table.error.isEmpty()) << file;
        const CsvColumns columns = ColumnsOf(table.header);
        for (int column = 0; column < table.header.size(); ++column) {
            const int field = columns.fields.value(column, -1);
            if (field < 0 || !CsvFields()[field].caption.contains(QStringLiteral("宛名")) &&
                                 !CsvFields()[field].caption.contains(QStringLiteral("お届け先 氏名")))
                continue;
            for (const CsvRecord& row : table.rows)
                EXPECT_FALSE(row.fields.value(column).endsWith(QStringLiteral("様"))) << file << ":" << row.line;
        }
    }
}

TEST_F(CsvRows, DatesAreWrittenAsTheDocumentWritesThem) {
    const struct {
        const char* cell;
        const char* line;  // empty: refused
    } cases[] = {
        {"2024/5/17", "2024年5月17日"}, {"2024-05-07", "2024年5月7日"}, {"２０２４年５月１７日", "2024年5月17日"},
        {"令和6年5月17日", "令和6年5月17日"}, {"2024/2/30", ""}, {"令和0年5月1日", ""}, {"明日", ""},
    };
    for (const auto& c : cases) {
        QString refusal;
        const QStringList lines = Lines({"用紙", "日付"}, {"x", QString::fromUtf8(c.cell)}, &refusal);
        const QString want = QString::fromUtf8(c.line);
        if (want.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << c.cell;
            EXPECT_TRUE(refusal.contains(QStringLiteral("日付"))) << refusal.toStdString();
        } else {
            ASSERT_EQ(lines.size(), 15) << c.cell;
            EXPECT_EQ(lines[2], want) << c.cell;
        }
    }
}

TEST_F(CsvRows, ACellThatCannotGoInRefusesTheRowWithItsCaption) {
    const struct {
        QStringList header;
        QStringList row;
        const char* reason;
    } cases[] = {
        {{"用紙", "金額"}, {"x", "12a"}, "「金額」の「12a」は数字ではありません"},
        {{"用紙", "金額"}, {"x", "-5"}, "「金額」の「-5」は数字ではありません"},
        {{"用紙", "宛名"}, {"x", "二行\nの宛名"}, "「宛名」に改行は入れられません"},
        {{"用紙", "宛名"}, {"x", "a", "extra"}, "列の数が見出しより多くなっています"},
    };
    for (const auto& c : cases) {
        QString refusal;
        EXPECT_TRUE(Lines(c.header, c.row, &refusal).isEmpty());
        EXPECT_EQ(refusal, QString::fromUtf8(c.reason));
    }
    t.controls.Activate(QStringLiteral("ComboBox3"), 2);
    QString refusal;
    EXPECT_TRUE(Lines({"用紙", "時間帯指定"}, {"x", "たぶん"}, &refusal).isEmpty());
    EXPECT_EQ(refusal, QStringLiteral("「時間帯指定」の「たぶん」は 1 でも 0 でもありません"));
    EXPECT_TRUE(Lines({"用紙", "時間帯"}, {"x", "夕方"}, &refusal).isEmpty());
    EXPECT_EQ(refusal, QStringLiteral("「時間帯」の「夕方」は選べる時間帯 (指定なし、午前中、12-14時、14-16時、16-18時、"
                                      "18-20時、18-21時、19-21時、20-21時) のどれでもありません"));
}

// "時間帯" takes the page's slot in any wording of it, on the line after the fixed ones.
TEST_F(CsvRows, ATimeSlotCellGoesOnTheLineAfterTheFixedOnes) {
    t.controls.Activate(QStringLiteral("ComboBox3"), 2);
    const QStringList page = Page();
    ASSERT_EQ(page.size(), 23);
    QString refusal;
    const QStringList lines = Lines({"用紙", "時間帯", "時間帯指定"}, {"配送伝票（178×108）", "１４時～１６時", "1"}, &refusal);
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    QStringList expected = page;
    expected[4] = QStringLiteral("1");
    EXPECT_EQ(lines.mid(0, 23), expected);
    EXPECT_EQ(lines.value(23), QStringLiteral("14-16時"));
    EXPECT_EQ(Lines({"用紙", "時間帯"}, {"x", ""}, &refusal), page);
}

}  // namespace
