#include "app/BatchOutputs.h"
#include "app/FolderWatch.h"
#include "base/TextFile.h"
#include "ledger/SqlLedger.h"
#include "printing/PrintFakePort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>
#include <memory>

#include <gtest/gtest.h>

namespace {

const QString kPaper = QStringLiteral("配送伝票（178×108）");
const QString kPrinter = QStringLiteral("Fake");
constexpr qint64 kSettle = FolderWatch::kSettleMs;

// A B2 order list (code page 932), one order per row: "<number>,<postcode>,<address>,<name>,<item>".
QByteArray B2(const QStringList& rows) {
    return Cp932(QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n") +
                 rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A good row of order `number`.
QString Order(const QString& number) {
    return QStringLiteral("%1,1000001,東京都千代田区千代田1-1,佐藤 %1,りんご").arg(number);
}

// A printer that fails past recovery on the job `crashAt`: the program ends there, as when killed.
struct Crash {};
struct CrashingPort : FakePrinterPort {
    int crashAt = 0;
    int ended = 0;
    void EndJob() override {
        if (++ended == crashAt) throw Crash{};
        FakePrinterPort::EndJob();
    }
};

// The sample forms, quiet settings and an issue ledger in a temporary folder, the folder "inbox"
// watched; each start is a new program on the same ledger.
struct Watch : ::testing::Test {
    TestSession t;
    std::unique_ptr<WorkingDirectory> cwd;
    QString inbox = t.Path(QStringLiteral("inbox"));
    QString ledger = t.Path(QStringLiteral("batch/ledger.sqlite"));

    std::unique_ptr<Batch> batch;
    std::unique_ptr<FolderWatch> watch;
    std::unique_ptr<CrashingPort> port = std::make_unique<CrashingPort>();

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        QDir().mkpath(inbox);
        cwd = std::make_unique<WorkingDirectory>(t.dir.path());
    }
    // A start of the watch printing on `output`, or on the fake printer.
    void Start(ListOutput output = {}) {
        watch.reset();
        batch.reset();
        batch = std::make_unique<Batch>(BatchSettings{t.dir.path(), t.Path(ApplicationTitle() + QStringLiteral(".ini")), {},
                                                      ledger, false, true});
        ASSERT_TRUE(batch->Start()) << batch->Messages().join(u'\n').toStdString();
        OrderOptions orders{std::nullopt, kPaper, *batch->WidthsOf(kPaper), nullptr};
        if (!output) {
            port = std::make_unique<CrashingPort>();
            port->printers = {{kPrinter, FakePrinterPort::A4()}};
            output = [this](const QString&) { return std::make_unique<PrinterSlips>(*port, kPrinter, false); };
        }
        watch = std::make_unique<FolderWatch>(*batch, inbox, orders, output, [](const QString&) {});
    }
    bool Poll(qint64 nowMs, const FolderWatch::StopRequested& stop = [] { return false; }) {
        return watch->Poll(nowMs, stop);
    }
    void Drop(const QString& name, const QByteArray& bytes, const QDateTime& modified = {}) {
        QFile file(QDir(inbox).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(bytes);
        file.flush();
        if (modified.isValid()) file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    // The order numbers the ledger holds, in the order issued.
    QStringList Issued() const {
        QVector<LedgerEntry> rows = SqlLedger::OpenFile(ledger)->Find({});
        std::sort(rows.begin(), rows.end(), [](const LedgerEntry& a, const LedgerEntry& b) { return a.number < b.number; });
        QStringList numbers;
        for (const LedgerEntry& row : rows) numbers << row.orderNumber;
        return numbers;
    }
    QStringList Files(const QString& sub) const {
        return QDir(QDir(inbox).filePath(sub)).entryList(QDir::Files, QDir::Name);
    }
    QStringList Note(const QString& relative) const { return ReadTextLines(QDir(inbox).filePath(relative)).lines; }
};

}  // namespace

TEST_F(Watch, ListsThereAtTheStartPrintFirstAndANewOneOnlyOnceItsSizeHasSettled) {
    const QDateTime now = QDateTime::currentDateTime();
    Drop(QStringLiteral("a.csv"), B2({Order(QStringLiteral("A1"))}), now.addSecs(-60));
    Drop(QStringLiteral("b.csv"), B2({Order(QStringLiteral("B1"))}), now.addSecs(-120));
    Start();
    EXPECT_TRUE(Poll(0));
    EXPECT_TRUE(port->sentTitles.isEmpty());

    // Half of a list, cut inside its second row, then the rest.
    const QByteArray c = B2({Order(QStringLiteral("C1")), Order(QStringLiteral("C2"))});
    const qsizetype cut = c.indexOf("C2") + 8;
    Drop(QStringLiteral("c.csv"), c.left(cut));
    EXPECT_TRUE(Poll(kSettle));
    EXPECT_EQ(Issued(), (QStringList{"B1", "A1"}));  // the older first
    Drop(QStringLiteral("c.csv"), c.mid(cut));
    EXPECT_TRUE(Poll(kSettle + kSettle / 2));
    EXPECT_TRUE(Poll(kSettle * 2 + kSettle / 2 - 1));
    EXPECT_EQ(Issued().size(), 2);
    EXPECT_TRUE(Poll(kSettle * 2 + kSettle / 2));
    EXPECT_EQ(Issued(), (QStringList{"B1", "A1", "C1", "C2"}));
    EXPECT_EQ(port->sentTitles.size(), 4);
    EXPECT_EQ(Files(QStringLiteral("done")),
              (QStringList{"a.csv", "a.csv.txt", "b.csv", "b.csv.txt", "c.csv", "c.csv.txt"}));
    EXPECT_EQ(Note(QStringLiteral("done/c.csv.txt")), QStringList{"c.csv: 2 件中 2 件を印刷しました"});
    EXPECT_TRUE(QDir(inbox).entryList(QDir::Files).isEmpty());
}

TEST_F(Watch, EachFileGoesToDoneOrErrorWithANoteAndNoOlderFileIsReplaced) {
    // Older files of the same names, which must stay as they are.
    t.WriteFile(QStringLiteral("inbox/error/photo.jpg"), "older photo");
    t.WriteFile(QStringLiteral("inbox/done/good.csv.txt"), "older note");
    Drop(QStringLiteral("good.csv"), B2({Order(QStringLiteral("G1")), Order(QStringLiteral("G2"))}));
    // Line 3 has no address; line 4 ends after the name.
    Drop(QStringLiteral("mixed.csv"), B2({Order(QStringLiteral("M1")), QStringLiteral("M2,5300001,,鈴木 一郎,みかん"),
                                          QStringLiteral("M3,1000001,東京都千代田区千代田1-1,山田 三郎")}));
    Drop(QStringLiteral("photo.jpg"), "\xFF\xD8\xFF\xE0 not a list");
    Drop(QStringLiteral("notes.csv"), "date,memo\r\n2024-05-01,hello\r\n");
    Start();
    Poll(0);
    EXPECT_TRUE(Poll(kSettle));

    EXPECT_EQ(Issued(), (QStringList{"G1", "G2", "M1"}));
    EXPECT_EQ(Files(QStringLiteral("done")), (QStringList{"good (2).csv", "good (2).csv.txt", "good.csv.txt"}));
    EXPECT_EQ(Note(QStringLiteral("done/good.csv.txt")), QStringList{"older note"});
    EXPECT_EQ(Files(QStringLiteral("error")), (QStringList{"mixed.csv", "mixed.csv.txt", "notes.csv", "notes.csv.txt",
                                                           "photo (2).jpg", "photo (2).jpg.txt", "photo.jpg"}));
    EXPECT_EQ(Note(QStringLiteral("error/mixed.csv.txt")),
              (QStringList{"mixed.csv: 3 件中 1 件を印刷しました", "印刷しなかった行：",
                           "mixed.csv:3: お届け先住所がありません", "mixed.csv:4: 列の数が見出しより少なくなっています（行が途中で切れています）"}));
    const QStringList notList = Note(QStringLiteral("error/photo (2).jpg.txt"));
    ASSERT_EQ(notList.size(), 1);
    EXPECT_TRUE(notList[0].startsWith(QStringLiteral("photo.jpg: 注文リストではないため印刷しませんでした")));
    EXPECT_EQ(Note(QStringLiteral("error/notes.csv.txt")).value(0), QStringLiteral("notes.csv: 注文リストとして読めないため印刷しませんでした"));
    QFile older(QDir(inbox).filePath(QStringLiteral("error/photo.jpg")));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older photo");

    // The watch goes on after bad files; a list dropped again prints only what it did not before.
    Drop(QStringLiteral("mixed.csv"), B2({Order(QStringLiteral("M1")), QStringLiteral("M2,5300001,大阪府大阪市北区梅田1-2-3,鈴木 一郎,みかん")}));
    Poll(kSettle * 2);
    EXPECT_TRUE(Poll(kSettle * 3));
    EXPECT_EQ(Issued(), (QStringList{"G1", "G2", "M1", "M2"}));
    EXPECT_EQ(Note(QStringLiteral("done/mixed.csv.txt")),
              (QStringList{"mixed.csv: 2 件中 1 件を印刷しました", "印刷しなかった行：", "mixed.csv:2: 発行済みのため飛ばしました"}));
}

TEST_F(Watch, ARestartAfterACrashPrintsEveryOrderOnce) {
    Drop(QStringLiteral("orders.csv"), B2({Order("O1"), Order("O2"), Order("O3"), Order("O4"), Order("O5")}));
    Start();
    port->crashAt = 3;
    Poll(0);
    EXPECT_THROW(Poll(kSettle), Crash);
    EXPECT_EQ(Issued(), (QStringList{"O1", "O2"}));
    EXPECT_TRUE(QFile::exists(QDir(inbox).filePath(QStringLiteral("orders.csv"))));

    Start();
    Poll(0);
    EXPECT_TRUE(Poll(kSettle));
    EXPECT_EQ(Issued(), (QStringList{"O1", "O2", "O3", "O4", "O5"}));
    EXPECT_EQ(port->sentTitles.size(), 3);
    EXPECT_EQ(Note(QStringLiteral("done/orders.csv.txt")),
              (QStringList{"orders.csv: 5 件中 3 件を印刷しました", "印刷しなかった行：",
                           "orders.csv:2: 発行済みのため飛ばしました", "orders.csv:3: 発行済みのため飛ばしました"}));
}

TEST_F(Watch, AStopEndsAfterTheSlipBeingPrintedAndTheNextStartGoesOnInANewPdf) {
    const QString pdfs = t.Path(QStringLiteral("pdf"));
    Drop(QStringLiteral("orders.csv"), B2({Order("O1"), Order("O2"), Order("O3"), Order("O4")}));
    Start(PdfPerList(pdfs, false));
    Poll(0);
    int asked = 0;
    // Asked before the list and before each slip: a stop after the second slip.
    EXPECT_FALSE(Poll(kSettle, [&] { return ++asked > 3; }));
    EXPECT_EQ(Issued(), (QStringList{"O1", "O2"}));
    EXPECT_TRUE(QFile::exists(QDir(inbox).filePath(QStringLiteral("orders.csv"))));
    EXPECT_FALSE(QDir(inbox).exists(QStringLiteral("done")));

    Start(PdfPerList(pdfs, false));
    Poll(0);
    EXPECT_TRUE(Poll(kSettle));
    EXPECT_EQ(Issued(), (QStringList{"O1", "O2", "O3", "O4"}));
    EXPECT_EQ(QDir(pdfs).entryList(QDir::Files, QDir::Name), (QStringList{"orders (2).pdf", "orders.pdf"}));
    const QVector<LedgerEntry> rows = SqlLedger::OpenFile(ledger)->Find({});
    for (const LedgerEntry& row : rows)
        EXPECT_EQ(row.pdfSha256, FileSha256(QDir(pdfs).filePath(row.orderNumber < "O3" ? "orders.pdf" : "orders (2).pdf")));
    EXPECT_EQ(Files(QStringLiteral("done")), (QStringList{"orders.csv", "orders.csv.txt"}));
}

// The PDF output of a list whose folder is taken away while its second slip is printed, so that
// the file cannot be put in place.
struct LostFolderSlips : SlipOutput {
    LostFolderSlips(const QString& folder) : folder(folder), pdf(QDir(folder).filePath(QStringLiteral("lost.pdf")), false) {}
    void PaperSelected(Session& session) override { pdf.PaperSelected(session); }
    PrinterDevice Device(Session& session) override { return pdf.Device(session); }
    PrintCorrection Correction(Session& session) override { return pdf.Correction(session); }
    void Print(Session& session, const QString& face, const MeasuringPort& measured) override {
        pdf.Print(session, face, measured);
        if (++printed == 2) QDir(folder).removeRecursively();
    }
    void Finish() override { pdf.Finish(); }
    QString folder;
    PdfSlips pdf;
    int printed = 0;
};

TEST_F(Watch, APdfThatCannotBeWrittenRecordsNoneOfItsSlipsThenOrLater) {
    const QString lost = t.Path(QStringLiteral("lost"));
    QDir().mkpath(lost);
    const QString pdfs = t.Path(QStringLiteral("pdf"));
    bool first = true;
    Start([&](const QString& list) -> std::unique_ptr<SlipOutput> {
        if (!std::exchange(first, false)) return PdfPerList(pdfs, false)(list);
        return std::make_unique<LostFolderSlips>(lost);
    });
    Drop(QStringLiteral("orders.csv"), B2({Order("O1"), Order("O2"), Order("O3")}));
    Poll(0);
    EXPECT_TRUE(Poll(kSettle));
    EXPECT_TRUE(Issued().isEmpty());
    const QStringList note = Note(QStringLiteral("error/orders.csv.txt"));
    EXPECT_EQ(note.value(0), QStringLiteral("orders.csv: 3 件中 0 件を印刷しました"));
    EXPECT_TRUE(note.value(2).startsWith(QStringLiteral("orders.csv: PDFファイル"))) << note.join(u'\n').toStdString();

    // Dropped again, every order prints into a PDF of its own, recorded once with that file.
    Drop(QStringLiteral("orders.csv"), B2({Order("O1"), Order("O2"), Order("O3"), Order("O4")}));
    Poll(kSettle * 2);
    EXPECT_TRUE(Poll(kSettle * 3));
    EXPECT_EQ(Issued(), (QStringList{"O1", "O2", "O3", "O4"}));
    EXPECT_EQ(Note(QStringLiteral("done/orders.csv.txt")), QStringList{"orders.csv: 4 件中 4 件を印刷しました"});
    for (const LedgerEntry& row : SqlLedger::OpenFile(ledger)->Find({}))
        EXPECT_EQ(row.pdfSha256, FileSha256(QDir(pdfs).filePath(QStringLiteral("orders.pdf"))));
}
