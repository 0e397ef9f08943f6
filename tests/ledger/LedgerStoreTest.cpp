#include "base/AppError.h"
#include "base/TextFile.h"
#include "documents/CsvRecords.h"
#include "ledger/FullRow.h"
#include "ledger/HeldRows.h"
#include "ledger/LedgerColumns.h"
#include "ledger/LedgerExport.h"
#include "ledger/LedgerIssueLog.h"
#include "ledger/MoveToServer.h"
#include "ledger/Retention.h"
#include "ledger/SqlLedger.h"
#include "ledger/TestServer.h"
#include "TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The schema before rows kept the issuer's telephone and fax, and the one before they carried an
// order number and their hash version.
const QString kWithoutIssuerExtras = QStringLiteral(
    "ALTER TABLE ledger_rows DROP COLUMN issuer_phone;ALTER TABLE ledger_rows DROP COLUMN issuer_fax;"
    "ALTER TABLE ledger_rows DROP COLUMN registration_shown");
const QString kWithoutOrderNumbers = kWithoutIssuerExtras + QStringLiteral(
    ";DROP INDEX ledger_rows_order;ALTER TABLE ledger_rows DROP COLUMN order_number;"
    "ALTER TABLE ledger_rows DROP COLUMN hash_version");

LedgerEntry Receipt(const QString& date, qint64 amount, const QString& name, const QString& slip = {}) {
    LedgerEntry e;
    e.issuedAt = QStringLiteral("2026-12-17T10:00:00+09:00");
    e.user = QStringLiteral("tester");
    e.host = QStringLiteral("counter1");
    e.kind = QStringLiteral("領収書");
    e.paper = QStringLiteral("領収書（146×103）");
    e.output = QStringLiteral("PLQ-20");
    e.documentDate = date;
    e.slipNumber = slip;
    e.counterpart = name;
    e.amount = amount;
    e.standardRate = QStringLiteral("10");
    e.standardNet = amount * 10 / 11;
    e.standardTax = amount - *e.standardNet;
    e.proviso = QStringLiteral("お品代, \"特選\"");
    e.documentLines = QStringLiteral("領収書（146×103）\n領収書\n") + date;
    return e;
}

LedgerEntry Slip(const QString& date, const QString& to, const QString& from) {
    LedgerEntry e = Receipt(date, 0, to);
    e.kind = QStringLiteral("配送伝票");
    e.amount.reset();
    e.standardNet.reset();
    e.standardTax.reset();
    e.shipper = from;
    return e;
}

// The same cases on both homes of the ledger: a file, and the test server.
struct LedgerRows : ::testing::TestWithParam<const char*> {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Ledger/ledger.sqlite"));
    std::unique_ptr<SqlLedger> ledger;

    bool OnServer() const { return QString::fromLatin1(GetParam()) == QStringLiteral("PostgreSQL"); }
    std::unique_ptr<SqlLedger> Open() {
        if (!OnServer()) return SqlLedger::OpenFile(file);
        LedgerServer server = *TestServer();
        server.pdfFolder = dir.filePath(QStringLiteral("pdf"));
        return SqlLedger::OpenServer(server);
    }
    // A new empty ledger in place of the one there was.
    void Fresh() {
        ledger.reset();
        if (OnServer()) EmptyServerLedger();
        for (const char* end : {"", "-wal", "-shm"}) QFile::remove(file + QString::fromLatin1(end));
        ledger = Open();
    }
    void SetUp() override {
        if (OnServer() && !TestServer()) GTEST_SKIP() << kNoTestServer;
        Fresh();
    }
    void Add(QVector<LedgerEntry> entries) { ledger->Append(entries); }
    QList<qint64> Numbers(const LedgerQuery& q) {
        QList<qint64> numbers;
        for (const LedgerEntry& e : ledger->Find(q)) numbers << e.number;
        return numbers;
    }
    // A change made behind the program's back, through a connection of its own.
    void Tamper(const QString& sql) {
        if (OnServer()) {
            ASSERT_TRUE(ServerSql(sql.split(u';'))) << sql.toStdString();
            return;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tamper"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& statement : sql.split(u';')) ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tamper"));
    }
};

}  // namespace

TEST_P(LedgerRows, NumbersRowsInOrderAndKeepsEveryField) {
    Add({Receipt("2024-05-17", 11000, "山田商店", "240517-01"), Slip("2024-05-18", "佐藤様", "山田商店")});
    Add({Receipt("2024-05-19", 550, "田中")});
    const std::optional<LedgerEntry> first = ledger->Row(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->counterpart, QStringLiteral("山田商店"));
    EXPECT_EQ(first->standardNet, 10000);
    EXPECT_EQ(first->proviso, QStringLiteral("お品代, \"特選\""));
    EXPECT_FALSE(first->receiptComplete);
    EXPECT_EQ(first->hash, ChainHash(*first));
    EXPECT_FALSE(ledger->Row(2)->amount);
    EXPECT_EQ(ledger->Row(3)->previousHash, ledger->Row(2)->hash);
    EXPECT_EQ(ledger->HighestSequence(QDate(2024, 5, 17)), 1);
    EXPECT_EQ(ledger->HighestSequence(QDate(2024, 5, 18)), 0);
}

// A row whose every field is its own comes back field for field: from the database, from the
// held rows it waits in for its PDF, and from a server that took a file's ledger over.
TEST_P(LedgerRows, EveryFieldComesBackWhereItWasPutThroughTheHeldRowsAndTheTakeOver) {
    LedgerEntry original = FullRow();
    original.refersTo.reset();  // the first row of a ledger refers to none
    QVector<LedgerEntry> row{original};
    ledger->Append(row);
    const LedgerEntry& recorded = row.front();
    EXPECT_EQ(recorded.number, 1);
    EXPECT_EQ(recorded.hash, ChainHash(recorded));
    LedgerEntry second = FullRow();
    second.refersTo = 1;
    QVector<LedgerEntry> rows{second};
    ledger->Append(rows);
    ExpectSameRow(*ledger->Row(1), recorded);
    ExpectSameRow(*ledger->Row(2), rows.front());
    EXPECT_FALSE(ledger->Verify().firstBroken) << ledger->Verify().why.toStdString();

    HeldRows held;
    held.Add(rows.front());
    ExpectSameRow(held.Take()->Next(), rows.front());

    if (!OnServer()) return;
    // The server's rows copied into a file, and the file taken over by the emptied server: each
    // driver reads what the other wrote.
    const QString local = dir.filePath(QStringLiteral("local/ledger.sqlite"));
    {
        const std::unique_ptr<SqlLedger> file = SqlLedger::OpenFile(local);
        file->TakeOver(*ledger);
        ExpectSameRow(*file->Row(2), rows.front());
    }
    Fresh();
    const std::unique_ptr<SqlLedger> file = SqlLedger::OpenFile(local);
    ledger->TakeOver(*file);
    ExpectSameRow(*ledger->Row(1), recorded);
    ExpectSameRow(*ledger->Row(2), rows.front());
    EXPECT_FALSE(ledger->Verify().firstBroken) << ledger->Verify().why.toStdString();
}

TEST_P(LedgerRows, FindsByEveryKeyAndTheirCombinations) {
    Add({Receipt("2024-01-31", 1000, "山田商店"), Receipt("2024-02-01", 5000, "株式会社やまだ"),
         Receipt("2024-02-15", 30000, "田中100%"), Slip("2024-02-20", "佐藤", "山田商店"),
         Receipt("2024-03-01", 5000, "鈴木_工務店")});
    struct Case {
        const char* what;
        LedgerQuery query;
        QList<qint64> numbers;
    };
    const auto q = [] { return LedgerQuery{}; };
    LedgerQuery february = q();
    february.from = QDate(2024, 2, 1);
    february.to = QDate(2024, 2, 29);
    LedgerQuery amounts = q();
    amounts.minAmount = 5000;
    amounts.maxAmount = 30000;
    LedgerQuery yamada = q();
    yamada.counterpart = QStringLiteral("山田");
    LedgerQuery febYamada = february;
    febYamada.counterpart = QStringLiteral("やまだ");
    LedgerQuery dateAndAmount = february;
    dateAndAmount.minAmount = 10000;
    LedgerQuery slips = q();
    slips.kind = QStringLiteral("配送伝票");
    LedgerQuery percent = q();
    percent.counterpart = QStringLiteral("%");
    LedgerQuery underscore = q();
    underscore.counterpart = QStringLiteral("_");
    LedgerQuery quote = q();
    quote.counterpart = QStringLiteral("' OR 1=1 --");
    LedgerQuery newest = q();
    newest.limit = 2;
    const Case cases[] = {
        {"everything, newest first", q(), {5, 4, 3, 2, 1}},
        {"a date range", february, {4, 3, 2}},
        {"an amount range", amounts, {5, 3, 2}},
        {"part of the addressee or the shipper", yamada, {4, 1}},
        {"dates with a name", febYamada, {2}},
        {"dates with an amount", dateAndAmount, {3}},
        {"a kind", slips, {4}},
        {"a percent sign as itself", percent, {3}},
        {"an underscore as itself", underscore, {5}},
        {"quotes are only text", quote, {}},
        {"at most n rows", newest, {5, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(Numbers(c.query), c.numbers) << c.what;
}

TEST_P(LedgerRows, VoidsAndReissuesAreRowsOfTheirOwnThatTheSearchAndTheSummaryKnow) {
    Add({Receipt("2024-05-17", 11000, "山田"), Receipt("2024-05-20", 2200, "田中"), Receipt("2024-06-01", 1100, "鈴木")});
    LedgerEntry reissue = Receipt("2024-05-17", 11000, "山田");
    reissue.action = LedgerAction::Reissue;
    reissue.refersTo = 1;
    Add({reissue});
    const LedgerEntry voided = VoidRow(*ledger, 2, QStringLiteral("金額の誤り"), QStringLiteral("店長"), QDateTime::currentDateTime());
    EXPECT_EQ(voided.number, 5);
    EXPECT_EQ(voided.refersTo, 2);
    EXPECT_EQ(voided.reason, QStringLiteral("金額の誤り"));
    EXPECT_EQ(voided.operatorName, QStringLiteral("店長"));
    // A void of the reissue voids its original.
    EXPECT_THROW(VoidRow(*ledger, 2, QStringLiteral("again"), {}, QDateTime::currentDateTime()), AppError);
    EXPECT_THROW(VoidRow(*ledger, 3, QStringLiteral(" "), {}, QDateTime::currentDateTime()), AppError);
    EXPECT_THROW(VoidRow(*ledger, 99, QStringLiteral("none"), {}, QDateTime::currentDateTime()), AppError);

    LedgerQuery voidedOnly;
    voidedOnly.only = LedgerQuery::Only::Voided;
    EXPECT_EQ(Numbers(voidedOnly), (QList<qint64>{5, 2}));
    LedgerQuery reissuedOnly;
    reissuedOnly.only = LedgerQuery::Only::Reissued;
    EXPECT_EQ(Numbers(reissuedOnly), (QList<qint64>{4, 1}));

    // May: only the first receipt counts (its reissue repeats it, the second is void).
    const QVector<MonthTotals> months = ledger->Summary(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].month, QStringLiteral("2024-05"));
    EXPECT_EQ(months[0].slips, 1);
    EXPECT_EQ(months[0].amount, 11000);
    EXPECT_EQ(months[0].standardNet, 10000);
    EXPECT_EQ(months[0].standardTax, 1000);
    EXPECT_EQ(months[1].amount, 1100);
    // Ends that cut a month: its days from the rows, the whole months from the kept totals.
    const QVector<MonthTotals> cut = ledger->Summary(QDate(2024, 5, 18), QDate(2024, 6, 30));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].month, QStringLiteral("2024-06"));
    const QVector<MonthTotals> firstDays = ledger->Summary(QDate(2024, 4, 1), QDate(2024, 5, 17));
    ASSERT_EQ(firstDays.size(), 1);
    EXPECT_EQ(firstDays[0].amount, 11000);
    EXPECT_FALSE(ledger->Verify().firstBroken);
}

TEST_P(LedgerRows, ALedgerOfTheFirstSchemaGetsItsMonthlyTotalsFromItsRows) {
    Add({Receipt("2024-05-17", 11000, "山田"), Receipt("2024-05-20", 2200, "田中"), Receipt("2024-07-01", 1100, "鈴木")});
    VoidRow(*ledger, 2, QStringLiteral("金額の誤り"), {}, QDateTime::currentDateTime());
    ledger.reset();
    Tamper(QStringLiteral("DROP TABLE ledger_month_totals;DROP INDEX ledger_rows_date;DROP INDEX ledger_rows_lines;"
                          "CREATE INDEX ledger_rows_date ON ledger_rows (document_date, issue_number);") +
           kWithoutOrderNumbers + QStringLiteral(";DELETE FROM ledger_migrations WHERE version > 1"));
    ledger = Open();
    const QVector<MonthTotals> months = ledger->Summary(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].slips, 1);
    EXPECT_EQ(months[0].amount, 11000);
    EXPECT_EQ(months[1].month, QStringLiteral("2024-07"));
    // Rows added later go on counting into the same totals.
    Add({Receipt("2024-07-02", 900, "佐藤")});
    EXPECT_EQ(ledger->Summary(QDate(2024, 7, 1), QDate(2024, 7, 31)).value(0).amount, 2000);
}

TEST_P(LedgerRows, RowsKeepTheirHashVersionSoOlderRowsVerifyAndNewOnesCoverTheOrderNumber) {
    // Rows as the program before order numbers wrote them, in a ledger of its schema; then one of
    // the version after, before the issuer's telephone was kept.
    QVector<LedgerEntry> older{Receipt("2024-05-17", 100, "a"), Slip("2024-05-18", "b", "c")};
    for (LedgerEntry& e : older) e.hashVersion = 1;
    Add(older);
    ledger.reset();
    Tamper(kWithoutOrderNumbers + QStringLiteral(";DELETE FROM ledger_migrations WHERE version > 2"));
    ledger = Open();
    EXPECT_FALSE(ledger->Verify().firstBroken) << ledger->Verify().why.toStdString();
    EXPECT_EQ(ledger->Row(1)->hashVersion, 1);
    LedgerEntry second = Receipt("2024-05-18", 200, "e");
    second.hashVersion = 2;
    second.orderNumber = QStringLiteral("#0999");
    Add({second});
    ledger.reset();
    Tamper(kWithoutIssuerExtras + QStringLiteral(";DELETE FROM ledger_migrations WHERE version > 3"));
    ledger = Open();
    EXPECT_FALSE(ledger->Verify().firstBroken) << ledger->Verify().why.toStdString();

    LedgerEntry order = Slip("2024-05-19", "d", "c");
    order.orderNumber = QStringLiteral("#1001");
    Add({order});
    LedgerEntry receipt = Receipt("2024-05-19", 300, "f");
    receipt.issuerPhone = QStringLiteral("03-1234-5678");
    receipt.issuerFax = QStringLiteral("03-1234-5679");
    receipt.registrationShown = true;
    Add({receipt});
    EXPECT_EQ(ledger->Row(4)->hashVersion, kLedgerHashVersion);
    EXPECT_EQ(ledger->WithOrderNumber(QStringLiteral("#1001")).value(0).number, 4);
    EXPECT_TRUE(ledger->WithOrderNumber(QStringLiteral("#1002")).isEmpty());
    EXPECT_EQ(ledger->Row(5)->issuerFax, receipt.issuerFax);
    EXPECT_EQ(ledger->Row(5)->registrationShown, true);
    EXPECT_EQ(ledger->Row(3)->registrationShown, std::nullopt);
    EXPECT_EQ(ledger->Verify().rows, 5);
    EXPECT_FALSE(ledger->Verify().firstBroken);

    // Each change found, and undone for the next.
    const struct {
        const char* what;
        const char* change;
        const char* undo;
        qint64 firstBroken;
    } cases[] = {
        {"the order number changed", "UPDATE ledger_rows SET order_number = '#1002' WHERE issue_number = 4",
         "UPDATE ledger_rows SET order_number = '#1001' WHERE issue_number = 4", 4},
        {"an order number put on an older row", "UPDATE ledger_rows SET order_number = '#1002' WHERE issue_number = 1",
         "UPDATE ledger_rows SET order_number = '' WHERE issue_number = 1", 1},
        {"a row passed off as the older version", "UPDATE ledger_rows SET hash_version = 1, order_number = '' WHERE issue_number = 4",
         "UPDATE ledger_rows SET hash_version = 3, order_number = '#1001' WHERE issue_number = 4", 4},
        {"the issuer's fax changed", "UPDATE ledger_rows SET issuer_fax = '03-0000-0000' WHERE issue_number = 5",
         "UPDATE ledger_rows SET issuer_fax = '03-1234-5679' WHERE issue_number = 5", 5},
        {"the registration line taken back", "UPDATE ledger_rows SET registration_shown = 0 WHERE issue_number = 5",
         "UPDATE ledger_rows SET registration_shown = 1 WHERE issue_number = 5", 5},
        {"a telephone put on a row of the version before", "UPDATE ledger_rows SET issuer_phone = '1' WHERE issue_number = 3",
         "UPDATE ledger_rows SET issuer_phone = '' WHERE issue_number = 3", 3},
    };
    for (const auto& c : cases) {
        ledger.reset();
        Tamper(QString::fromLatin1(c.change));
        ledger = Open();
        EXPECT_EQ(ledger->Verify().firstBroken, c.firstBroken) << c.what;
        ledger.reset();
        Tamper(QString::fromLatin1(c.undo));
        ledger = Open();
        EXPECT_FALSE(ledger->Verify().firstBroken) << c.what;
    }
}

TEST_P(LedgerRows, VerifyNamesTheFirstRowChangedOrMissingBehindTheProgramsBack) {
    Add({Receipt("2024-05-17", 100, "a"), Receipt("2024-05-17", 200, "b"), Receipt("2024-05-17", 300, "c"),
         Receipt("2024-05-17", 400, "d")});
    EXPECT_EQ(ledger->Verify().rows, 4);
    struct Case {
        const char* what;
        const char* sql;
        qint64 firstBroken;
    };
    const Case cases[] = {
        {"an amount changed", "UPDATE ledger_rows SET amount = 999 WHERE issue_number = 3", 3},
        {"a row deleted", "DELETE FROM ledger_rows WHERE issue_number = 2", 2},
        {"a changed row given a fresh hash", "UPDATE ledger_rows SET amount = 1, row_hash = 'x' WHERE issue_number = 1", 1},
        {"the last row deleted", "DELETE FROM ledger_rows WHERE issue_number = 4", 4},
    };
    for (const Case& c : cases) {
        Fresh();
        Add({Receipt("2024-05-17", 100, "a"), Receipt("2024-05-17", 200, "b"), Receipt("2024-05-17", 300, "c"),
             Receipt("2024-05-17", 400, "d")});
        ledger.reset();
        Tamper(QString::fromLatin1(c.sql));
        ledger = Open();
        const ChainCheck check = ledger->Verify();
        EXPECT_EQ(check.firstBroken, c.firstBroken) << c.what;
        EXPECT_FALSE(check.why.isEmpty()) << c.what;
    }
}

TEST_P(LedgerRows, TwoConnectionsOnOneFileShareOneGaplessRunOfNumbers) {
    std::unique_ptr<SqlLedger> other = Open();
    for (int i = 0; i < 10; ++i) {
        QVector<LedgerEntry> one{Receipt("2024-05-17", i, "x")};
        (i % 2 ? *other : *ledger).Append(one);
        EXPECT_EQ(one.front().number, i + 1);
    }
    const ChainCheck check = ledger->Verify();
    EXPECT_EQ(check.rows, 10);
    EXPECT_FALSE(check.firstBroken);
}

// Two programs recording single slips as fast as they can, each on a connection of its own: no
// row lost or doubled, no number given twice, and the chain whole; a check of the chain while
// they record finds nothing wrong.
TEST_P(LedgerRows, TwoThreadsRecordingAtOnceLoseNoRowAndKeepTheChain) {
    constexpr int kEach = 150;
    QStringList failures;
    std::mutex failed;
    const auto record = [&](const QString& who) {
        try {
            const std::unique_ptr<SqlLedger> own = Open();
            for (int i = 0; i < kEach; ++i) {
                QVector<LedgerEntry> one{Receipt("2024-05-17", i, who + QString::number(i))};
                own->Append(one);
            }
        } catch (const AppError& e) {
            const std::lock_guard<std::mutex> lock(failed);
            failures << e.message();
        }
    };
    std::atomic<int> running{2};
    const auto recordAndEnd = [&](const QString& who) {
        record(who);
        --running;
    };
    std::thread first(recordAndEnd, QStringLiteral("A")), second(recordAndEnd, QStringLiteral("B"));
    // The check meanwhile sees one moment of the ledger: the rows and the last number issued agree.
    QStringList alarms;
    while (running > 0) {
        const ChainCheck meanwhile = ledger->Verify();
        if (meanwhile.firstBroken) alarms << meanwhile.why;
    }
    first.join();
    second.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(alarms.isEmpty()) << alarms.join(u'\n').toStdString();

    QSet<qint64> numbers;
    QSet<QString> names;
    for (const LedgerEntry& e : ledger->Find({})) numbers << e.number, names << e.counterpart;
    EXPECT_EQ(numbers.size(), 2 * kEach);
    EXPECT_EQ(names.size(), 2 * kEach);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 2 * kEach);
    const ChainCheck check = ledger->Verify();
    EXPECT_EQ(check.rows, 2 * kEach);
    EXPECT_FALSE(check.firstBroken) << check.why.toStdString();
}

TEST_P(LedgerRows, RetentionRefusesYoungerRowsAndSaysUntilWhen) {
    Add({Receipt("2016-12-31", 1, "old"), Receipt("2017-01-01", 2, "kept"), Receipt("2024-05-17", 3, "new")});
    EXPECT_EQ(PurgeableFrom(2016), QDate(2024, 3, 16));
    try {
        PurgeLedger(*ledger, QDate(2018, 1, 1), QDate(2024, 6, 1));
        ADD_FAILURE() << "purged rows of 2017 in 2024";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("2025年3月15日"))) << e.message().toStdString();
    }
    EXPECT_EQ(ledger->Find({}).size(), 3);
    // The day before the rows of 2016 may go, they are still kept.
    EXPECT_THROW(PurgeLedger(*ledger, QDate(2017, 1, 1), QDate(2024, 3, 15)), AppError);
    EXPECT_EQ(PurgeLedger(*ledger, QDate(2017, 1, 1), QDate(2024, 3, 16)), 1);
    EXPECT_EQ(Numbers({}), (QList<qint64>{3, 2}));
    // The chain holds from the first row kept, and goes on.
    Add({Receipt("2024-05-18", 4, "next")});
    const ChainCheck check = ledger->Verify();
    EXPECT_FALSE(check.firstBroken) << check.why.toStdString();
    EXPECT_EQ(check.rows, 3);
    // The month let go leaves the totals with the rows.
    EXPECT_TRUE(ledger->Summary(QDate(2016, 1, 1), QDate(2016, 12, 31)).isEmpty());
    EXPECT_EQ(ledger->Summary(QDate(2017, 1, 1), QDate(2017, 12, 31)).size(), 1);
}

TEST_P(LedgerRows, ExportsTheFixedColumnsInUtf8WithBomAndInCodePage932) {
    Add({Receipt("2024-05-17", 11000, "山田商店", "240517-01")});
    const QVector<LedgerEntry> rows = ledger->Find({});
    for (const CsvEncoding encoding : {CsvEncoding::Utf8WithBom, CsvEncoding::Cp932}) {
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        ExportLedgerCsv(path, rows, encoding);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString text = encoding == CsvEncoding::Cp932 ? ReadTextLines(path).lines.join(u'\n') : QString::fromUtf8(bytes.mid(3));
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), encoding == CsvEncoding::Utf8WithBom);
        EXPECT_TRUE(text.startsWith(QStringLiteral("発行番号,日時,区分,元の発行番号,種類,伝票番号,日付,宛名,"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1,2026-12-17T10:00:00+09:00,発行,,領収書,240517-01,2024-05-17,山田商店,,11000,10,10000,1000,")));
        EXPECT_TRUE(text.contains(QStringLiteral("\"お品代, \"\"特選\"\"\"")));
    }
    EXPECT_EQ(LedgerCsvHeader().size(), LedgerCsvFields(rows.front()).size());
}

// Names from online orders reach the accountant's spreadsheet: a text cell a spreadsheet would
// run as a formula starts with "'" in both encodings; numbers, dates and plain texts stay as they are.
TEST(LedgerExport, TextCellsThatASpreadsheetWouldRunGetALeadingQuoteNumbersStay) {
    QTemporaryDir dir;
    const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(dir.filePath(QStringLiteral("ledger.sqlite")));
    const struct {
        QString name, exported;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://example.com\",\"click\")"), QStringLiteral("'=HYPERLINK(\"http://example.com\",\"click\")")},
        {QStringLiteral("+81 3 1234 5678"), QStringLiteral("'+81 3 1234 5678")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\t=1+1"), QStringLiteral("'\t=1+1")},
        {QStringLiteral("\r=1+1"), QStringLiteral("'\r=1+1")},
        {QStringLiteral("山田=商店"), QStringLiteral("山田=商店")},
        {QStringLiteral("-15"), QStringLiteral("-15")},
    };
    QVector<LedgerEntry> entries;
    for (const auto& c : cases) entries << Receipt(QStringLiteral("2024-05-17"), 11000, c.name);
    ledger->Append(entries);
    const QVector<LedgerEntry> rows = ledger->Find({});
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    for (const CsvEncoding encoding : {CsvEncoding::Utf8WithBom, CsvEncoding::Cp932}) {
        ExportLedgerCsv(path, rows, encoding);
        QString error;
        const std::unique_ptr<CsvRecordReader> csv = CsvRecordReader::Open(path, &error);
        ASSERT_TRUE(csv) << error.toStdString();
        const QStringList header = csv->Next()->fields;
        const qsizetype name = header.indexOf(QStringLiteral("宛名")), amount = header.indexOf(QStringLiteral("金額"));
        QHash<QString, QString> exported;  // by issue number, the newest row first
        while (const std::optional<CsvRecord> record = csv->Next()) {
            EXPECT_EQ(record->fields.value(amount), QStringLiteral("11000"));
            EXPECT_EQ(record->fields.value(1), QStringLiteral("2026-12-17T10:00:00+09:00"));
            exported.insert(record->fields.value(0), record->fields.value(name));
        }
        for (qsizetype i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(exported.value(QString::number(i + 1)), cases[i].exported) << i << " " << int(encoding);
    }
    // The monthly summary goes through the same writer: its month and numbers stay as they are.
    ExportSummaryCsv(path, ledger->Summary(QDate(2024, 1, 1), QDate(2024, 12, 31)), CsvEncoding::Cp932);
    EXPECT_EQ(ReadTextLines(path).lines.value(1), QStringLiteral("2024-05,8,88000,80000,8000,0,0"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, LedgerRows, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// A server the program cannot use is named with the reason, and no ledger is opened in its place.
TEST(LedgerServerPostgreSQL, RefusesAnUnreachableServerAWrongPasswordAMissingDatabaseAndANewerSchema) {
    const std::optional<LedgerServer> test = TestServer();
    if (!test) GTEST_SKIP() << kNoTestServer;
    EmptyServerLedger();
    QTemporaryDir dir;
    const QString wrongPasswords = dir.filePath(QStringLiteral("pgpass"));
    {
        QFile f(wrongPasswords);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("*:*:*:%1:not-the-password\n").arg(test->user).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    LedgerServer closed = *test, missing = *test, newer = *test;
    closed.port = 1;
    missing.database = QStringLiteral("tobaro_missing");
    struct Case {
        const char* what;
        LedgerServer server;
        QString passwordFile;
        QString says;
    };
    const QString passwords = qEnvironmentVariable("PGPASSFILE");
    const Case cases[] = {
        {"nothing listens", closed, passwords, QStringLiteral("サーバーに接続できません")},
        {"a wrong password", *test, wrongPasswords, QStringLiteral("パスワードが違います")},
        {"no such database", missing, passwords, QStringLiteral("データベースがありません")},
        {"a newer schema", newer, passwords, QStringLiteral("新しい版")},
    };
    SqlLedger::OpenServer(*test).reset();
    ASSERT_TRUE(ServerSql({QStringLiteral("INSERT INTO ledger_migrations VALUES (99, 'x')")}));
    for (const Case& c : cases) {
        qputenv("PGPASSFILE", c.passwordFile.toLocal8Bit());
        try {
            SqlLedger::OpenServer(c.server);
            ADD_FAILURE() << c.what << " was opened";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1:%2").arg(c.server.host).arg(c.server.port))) << c.what;
            EXPECT_TRUE(e.message().contains(c.says)) << c.what << ": " << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("not-the-password"))) << c.what;
        }
    }
    qputenv("PGPASSFILE", passwords.toLocal8Bit());
    EmptyServerLedger();
}

// A shop's file moved onto the server: the same rows, numbers and hashes, the kept PDF files in
// the server's folder, the file as it was; a server ledger with rows is never written over.
TEST(LedgerServerPostgreSQL, TakesOverAFileLedgerOnlyIntoAnEmptyOneAndLeavesTheFileAsItWas) {
    const std::optional<LedgerServer> test = TestServer();
    if (!test) GTEST_SKIP() << kNoTestServer;
    EmptyServerLedger();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shop/ledger.sqlite"));
    {
        const std::unique_ptr<SqlLedger> local = SqlLedger::OpenFile(file);
        QVector<LedgerEntry> rows{Receipt("2024-05-17", 11000, "山田"), Slip("2024-05-18", "佐藤", "山田"), Receipt("2024-06-01", 550, "田中")};
        rows[1].pdfFile = QStringLiteral("pdf/abc.pdf");
        local->Append(rows);
        VoidRow(*local, 3, QStringLiteral("二重発行"), {}, QDateTime::currentDateTime());
    }
    QDir().mkpath(dir.filePath(QStringLiteral("shop/pdf")));
    QFile pdf(dir.filePath(QStringLiteral("shop/pdf/abc.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 kept");
    pdf.close();
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    LedgerServer server = *test;
    server.pdfFolder = dir.filePath(QStringLiteral("server"));
    std::unique_ptr<SqlLedger> local = SqlLedger::OpenFile(file);
    const std::unique_ptr<SqlLedger> remote = SqlLedger::OpenServer(server);
    const MovedToServer done = MoveToServer(*local, *remote);
    EXPECT_EQ(done.rows, 4);
    EXPECT_EQ(done.pdfFiles, 1);
    EXPECT_FALSE(done.check.firstBroken) << done.check.why.toStdString();
    const QVector<LedgerEntry> there = remote->Find({}), here = local->Find({});
    ASSERT_EQ(there.size(), here.size());
    for (int i = 0; i < here.size(); ++i) {
        EXPECT_EQ(there[i].number, here[i].number);
        EXPECT_EQ(there[i].issuedAt, here[i].issuedAt);
        EXPECT_EQ(there[i].hash, here[i].hash);
    }
    EXPECT_EQ(FileSha256(dir.filePath(QStringLiteral("server/pdf/abc.pdf"))), FileSha256(pdf.fileName()));
    EXPECT_EQ(remote->Summary(QDate(2024, 1, 1), QDate(2024, 12, 31)).size(), 1);
    // The chain goes on from the file's last row.
    QVector<LedgerEntry> next{Receipt("2024-07-01", 100, "next")};
    remote->Append(next);
    EXPECT_EQ(next.front().number, 5);
    EXPECT_EQ(next.front().previousHash, here.front().hash);
    try {
        MoveToServer(*local, *remote);
        ADD_FAILURE() << "a ledger with rows was written over";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("空ではありません"))) << e.message().toStdString();
    }
    EXPECT_EQ(remote->Find({}).size(), 5);
    local.reset();
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EmptyServerLedger();
}

// The table a new ledger is made with, column by column, is the program's list of columns: the
// statements that made files before and the rows' reading and writing cannot drift apart.
TEST(LedgerFile, ANewLedgersTableHoldsTheColumnsOfTheListInItsOrder) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ledger.sqlite"));
    SqlLedger::OpenFile(file);
    QStringList made;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('ledger_rows')")));
        while (q.next()) made << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
    EXPECT_EQ(made.join(QStringLiteral(", ")), LedgerColumnList());
}

// A ledger file of 400 rows.
void FillLedger(const QString& path) {
    std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(path);
    QVector<LedgerEntry> rows;
    for (int i = 0; i < 400; ++i) rows << Receipt("2024-05-17", i, QString(200, u'山'));
    ledger->Append(rows);
}

// Pages of the table overwritten in the middle of the file.
void Damage(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    f.write(QByteArray(8192, '\x5a'));
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Statements run on the file, each on a connection of its own (SQLite reads a schema written by
// hand only on a new connection).
void RunEach(const QString& path, const QStringList& statements) {
    for (const QString& statement : statements) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoil"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA writable_schema=ON")));
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("spoil"));
    }
}

// Damage to an index alone, which leaves every page and the b-trees' order sound: the rows are
// changed while the schema hides the index, so that its entries no longer match them. The file's
// check finds it; the chain may still hold.
TEST(LedgerFile, AnIndexThatNoLongerMatchesItsRowsIsFound) {
    const QString hide = QStringLiteral("DELETE FROM sqlite_master WHERE name = '%1'");
    const QString show = QStringLiteral("INSERT INTO sqlite_master SELECT * FROM kept WHERE name = '%1'");
    const QString keep = QStringLiteral("CREATE TABLE kept AS SELECT * FROM sqlite_master");
    struct Case {
        const char* what;
        QStringList statements;
        const char* finding;
    };
    const Case cases[] = {
        {"an entry for a changed amount",
         {keep, hide.arg("ledger_rows_amount"), "UPDATE ledger_rows SET amount = amount + 1 WHERE issue_number = 7",
          show.arg("ledger_rows_amount"), "DROP TABLE kept"},
         "ledger_rows_amount"},
        {"an entry missing for a row moved to a new row id",
         {keep, hide.arg("ledger_rows_slip"), "CREATE TABLE moved AS SELECT * FROM ledger_rows WHERE issue_number = 7",
          "DELETE FROM ledger_rows WHERE issue_number = 7", "INSERT INTO ledger_rows SELECT * FROM moved",
          show.arg("ledger_rows_slip"), "DROP TABLE kept", "DROP TABLE moved"},
         "ledger_rows_slip"},
        // The pages of the number's unique index swapped for those of an index of the same row
        // ids in which one number is doubled.
        // The amount index's pages swapped for those of an index of the same row ids in which one
        // amount differs: the chain holds, and the walk's scan must not vouch for the index.
        {"an index that disagrees with rows whose chain holds",
         {"CREATE TABLE shadow (amount BIGINT)", "INSERT INTO shadow (rowid, amount) SELECT rowid, amount FROM ledger_rows",
          "UPDATE shadow SET amount = amount + 1 WHERE rowid = (SELECT rowid FROM ledger_rows WHERE issue_number = 7)",
          "CREATE INDEX shadowed ON shadow (amount)",
          "CREATE TABLE roots AS SELECT name, rootpage FROM sqlite_master WHERE name IN ('shadowed', 'ledger_rows_amount')",
          "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM roots r WHERE r.name <> sqlite_master.name) "
          "WHERE name IN ('shadowed', 'ledger_rows_amount')",
          "DROP INDEX shadowed", "DROP TABLE shadow", "DROP TABLE roots"},
         "ledger_rows_amount"},
        {"two equal keys in a unique index",
         {"CREATE TABLE shadow (n BIGINT)", "INSERT INTO shadow (rowid, n) SELECT rowid, issue_number FROM ledger_rows",
          "UPDATE shadow SET n = 9 WHERE n = 10", "CREATE INDEX doubled ON shadow (n)",
          "CREATE TABLE roots AS SELECT name, rootpage FROM sqlite_master WHERE name IN ('doubled', 'sqlite_autoindex_ledger_rows_1')",
          "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM roots r WHERE r.name <> sqlite_master.name) "
          "WHERE name IN ('doubled', 'sqlite_autoindex_ledger_rows_1')",
          "DROP INDEX doubled", "DROP TABLE shadow", "DROP TABLE roots"},
         "sqlite_autoindex_ledger_rows_1 に同じキー"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.sqlite"));
        FillLedger(path);
        RunEach(path, c.statements);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("quick"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA quick_check")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << c.what << ": the damage is not to the index alone";
        }
        QSqlDatabase::removeDatabase(QStringLiteral("quick"));
        const QString fault = SqlLedger::CheckFile(path);
        EXPECT_TRUE(fault.contains(QStringLiteral("壊れています")) && fault.contains(QString::fromUtf8(c.finding)))
            << c.what << ": " << fault.toStdString();
        EXPECT_THROW(SqlLedger::OpenFile(path)->Verify(), LedgerDamaged) << c.what;
    }
}

// The walk reads a file's rows as stored, which for rows stored out of the order of their numbers
// (a row deleted and written again keeps its content but goes to the end) is no break: the chain
// is read again by numbers. A change to such a row is still found at its number.
TEST(LedgerFile, RowsStoredOutOfTheirOrderAreWalkedByTheirNumbers) {
    const QStringList moveSeven{"CREATE TABLE moved AS SELECT * FROM ledger_rows WHERE issue_number = 7",
                                "DELETE FROM ledger_rows WHERE issue_number = 7", "INSERT INTO ledger_rows SELECT * FROM moved",
                                "DROP TABLE moved"};
    struct Case {
        const char* what;
        QStringList statements;
        std::optional<qint64> firstBroken;
    };
    const Case cases[] = {
        {"a row moved to the end", moveSeven, std::nullopt},
        {"a moved row changed", moveSeven + QStringList{"UPDATE ledger_rows SET counterpart = 'x' WHERE issue_number = 7"}, 7},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("moved.sqlite"));
        FillLedger(path);
        RunEach(path, c.statements);
        const ChainCheck check = SqlLedger::OpenFile(path)->Verify();
        EXPECT_EQ(check.firstBroken, c.firstBroken) << c.what;
        if (!c.firstBroken) EXPECT_EQ(check.rows, 400) << c.what;
    }
}

// A file of many rows is walked in stretches at once: a break is found at its number wherever it
// lies, at the seam between two stretches too, and a sound file's rows are all counted once.
TEST(LedgerFile, AChainWalkedInStretchesFindsEachBreakAtItsNumber) {
    constexpr int kRows = 10000;  // two stretches; the first ends at row 5,000
    QTemporaryDir dir;
    const QString sound = dir.filePath(QStringLiteral("sound.sqlite"));
    {
        std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(sound);
        QVector<LedgerEntry> rows;
        for (int i = 0; i < kRows; ++i) rows << Receipt("2024-05-17", i, QStringLiteral("客%1").arg(i));
        ledger->Append(rows);
    }
    const ChainCheck whole = SqlLedger::OpenFile(sound)->Verify();
    EXPECT_EQ(whole.rows, kRows);
    EXPECT_FALSE(whole.firstBroken);
    struct Case {
        const char* what;
        const char* sql;
        qint64 firstBroken;
    };
    const Case cases[] = {
        {"a row changed in the second stretch", "UPDATE ledger_rows SET amount = 1 WHERE issue_number = 7500", 7500},
        {"the first stretch's last row changed", "UPDATE ledger_rows SET counterpart = 'x' WHERE issue_number = 5000", 5000},
        {"the second stretch's first row deleted", "DELETE FROM ledger_rows WHERE issue_number = 5001", 5001},
        {"the second stretch's first row relinked", "UPDATE ledger_rows SET previous_hash = 'x' WHERE issue_number = 5001", 5001},
        {"the last row deleted", "DELETE FROM ledger_rows WHERE issue_number = 10000", 10000},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("tampered.sqlite"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(sound, path));
        RunEach(path, {QString::fromLatin1(c.sql)});
        const ChainCheck check = SqlLedger::OpenFile(path)->Verify();
        EXPECT_EQ(check.firstBroken, c.firstBroken) << c.what;
        EXPECT_FALSE(check.why.isEmpty()) << c.what;
    }
}

// A file the program cannot trust stays as it is and is named in the message: never a new ledger
// in its place.
TEST(LedgerFile, RefusesWhatIsNoLedgerOrFromANewerProgram) {
    QTemporaryDir dir;
    const auto made = [&](const QString& name, const std::function<void(const QString&)>& spoil) {
        const QString path = dir.filePath(name);
        spoil(path);
        return path;
    };
    const auto write = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
    };
    const auto withLedger = [](const std::function<void(const QString&)>& after) {
        return [after](const QString& path) {
            FillLedger(path);
            after(path);
        };
    };
    const auto sql = [](const char* statement) {
        return [statement](const QString& path) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoil"));
                db.setDatabaseName(path);
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QString::fromLatin1(statement)));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("spoil"));
        };
    };
    struct Case {
        const char* what;
        QString path;
        const char* says;
    };
    const Case cases[] = {
        {"text", made("text.sqlite", write(QByteArray(4096, 'x'))), "データベースではありません"},
        {"an empty file", made("empty.sqlite", write({})), "発行台帳ではありません"},
        {"another database", made("other.sqlite", sql("CREATE TABLE t (a)")), "発行台帳ではありません"},
        {"a newer schema", made("newer.sqlite", withLedger(sql("INSERT INTO ledger_migrations VALUES (99, 'x')"))), "新しい版"},
    };
    for (const Case& c : cases) {
        QFile before(c.path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        try {
            SqlLedger::OpenFile(c.path);
            ADD_FAILURE() << c.what << " was opened";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(c.path).fileName())) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.what << ": " << e.message().toStdString();
        }
        QFile after(c.path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << c.what;
    }
}

// The open reads only the schema, so damage inside the file does not hold it up; the checks
// that read the whole file find it (the file's check, as after the window's start-up, and
// "台帳の検証", which refuses before it walks the chain) and leave the file as it is. A sound
// file passes both.
TEST(LedgerFile, DamageInsideTheFileIsFoundByTheChecksNotAtTheOpen) {
    QTemporaryDir dir;
    const QString sound = dir.filePath(QStringLiteral("sound.sqlite"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.sqlite"));
    FillLedger(sound);
    FillLedger(damaged);
    Damage(damaged);
    const QByteArray bytes = Bytes(damaged);

    EXPECT_EQ(SqlLedger::CheckFile(sound), QString());
    EXPECT_EQ(SqlLedger::OpenFile(sound)->Verify().rows, 400);

    const QString fault = SqlLedger::CheckFile(damaged);
    EXPECT_TRUE(fault.contains(QStringLiteral("damaged.sqlite")) && fault.contains(QStringLiteral("壊れています")))
        << fault.toStdString();
    std::unique_ptr<SqlLedger> ledger;
    ASSERT_NO_THROW(ledger = SqlLedger::OpenFile(damaged));
    try {
        ledger->Verify();
        ADD_FAILURE() << "a damaged file passed the check";
    } catch (const LedgerDamaged& e) {
        EXPECT_EQ(e.message(), fault);
    }
    ledger.reset();
    EXPECT_EQ(Bytes(damaged), bytes);
}
