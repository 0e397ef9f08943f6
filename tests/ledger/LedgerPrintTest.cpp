#include "app/LedgerCheck.h"
#include "ledger/LedgerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

TEST_F(LedgerPrint, ARowForEachReceiptThePrinterAcceptedAndNoneForOneItRefused) {
    Start();
    EXPECT_EQ(File(), t.Path(QStringLiteral("Ledger/ledger.sqlite")));
    port.refusal = QStringLiteral("プリンタが拒否しました");
    Print();
    EXPECT_TRUE(Rows().isEmpty());
    port.refusal.reset();
    Print();
    const QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 1);
    const LedgerEntry& row = rows.front();
    EXPECT_EQ(row.kind, QStringLiteral("領収書"));
    EXPECT_EQ(row.output, QStringLiteral("PLQ-20"));
    EXPECT_EQ(row.counterpart, QStringLiteral("山田商店"));
    EXPECT_EQ(row.amount, 12345);
    EXPECT_EQ(row.slipNumber, t.controls.Text(QStringLiteral("Edit7")));
    EXPECT_EQ(row.layoutSha256, FileSha256(t.Path(QStringLiteral("forms/receipt_146x103.txt"))));
    EXPECT_EQ(row.documentDate, s.ReceiptDate.date().toString(Qt::ISODate));
    EXPECT_TRUE(row.issuedAt.contains(QRegularExpression(QStringLiteral("[+-]\\d\\d:\\d\\d$|Z$"))));
    EXPECT_EQ(row.documentLines.split(u'\n').size(), 15);
    EXPECT_FALSE(PagePrinted(QStringLiteral("再発行")));
}

TEST_F(LedgerPrint, TheSameReceiptAgainIsAReissueWithItsMarkOnlyWhenTheUserSaysSo) {
    Start();
    Print();
    t.dialogs.answers = {MessageAnswer::No};
    Print();
    EXPECT_TRUE(t.dialogs.Texts().join(u' ').contains(QStringLiteral("再発行として印刷しますか？")));
    EXPECT_EQ(port.sentTitles.size(), 1);
    EXPECT_EQ(Rows().size(), 1);

    t.dialogs.answers = {MessageAnswer::Yes};
    Print();
    EXPECT_TRUE(PagePrinted(QStringLiteral("再発行")));
    QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.front().action, LedgerAction::Reissue);
    EXPECT_EQ(rows.front().refersTo, 1);
    // The mark belongs to that print alone.
    EXPECT_FALSE(s.reissueMark);

    // The same number with other content: a warning first.
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("999"));
    t.dialogs.messages.clear();
    t.dialogs.answers = {MessageAnswer::No};
    Print();
    EXPECT_TRUE(t.dialogs.Texts().join(u' ').contains(QStringLiteral("別の内容で発行済み")));
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(LedgerPrint, SlipNumbersStartAfterTheHighestIssuedForTheDate) {
    Start();
    const QString first = t.controls.Text(QStringLiteral("Edit7"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("-01")));
    Print();
    t.controls.SetText(QStringLiteral("Edit7"), first.left(7) + QStringLiteral("07"));
    Print();
    // The next start on the same day goes on after 07.
    ASSERT_TRUE(RunStartUp(s));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit7")), first.left(7) + QStringLiteral("08"));
}

TEST_F(LedgerPrint, SwitchedOffInTheSettingsNothingIsKept) {
    t.WriteSettings(QStringLiteral("[Setting]\r\nR_FormName=領収書（146×103）\r\nR_Font=IPAMincho\r\nD_Font=IPAMincho\r\n"
                                   "[Ledger]\r\nRecord=0\r\n"));
    Start();
    Print();
    EXPECT_EQ(port.sentTitles.size(), 1);
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_F(LedgerPrint, ALedgerThatCannotBeTrustedStopsEveryPrintAndSaysWhichFile) {
    t.WriteFile(QStringLiteral("Ledger/ledger.sqlite"), QByteArray(4096, 'x'));
    RegisterHandlers(s);
    ASSERT_TRUE(RunStartUp(s));
    FillSampleReceipt(t.controls);
    const QString atStart = t.dialogs.Texts().join(u' ');
    EXPECT_TRUE(atStart.contains(QStringLiteral("ledger.sqlite"))) << atStart.toStdString();
    t.dialogs.messages.clear();
    Print();
    EXPECT_TRUE(port.sentTitles.isEmpty());
    EXPECT_FALSE(port.log.contains(QStringLiteral("begin")));
    const QString said = t.dialogs.Texts().join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("ledger.sqlite"))) << said.toStdString();
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

TEST_F(LedgerPrint, APdfWrittenIsKeptInTheLedgersFolderWithItsHash) {
    Start();
    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    t.dialogs.fileAnswers.push_back(pdf);
    t.UserClick(QStringLiteral("actExportPdf"));
    const QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().output, QStringLiteral("PDF"));
    EXPECT_EQ(rows.front().pdfSha256, FileSha256(pdf));
    EXPECT_EQ(FileSha256(t.Path(QStringLiteral("Ledger/")) + rows.front().pdfFile), rows.front().pdfSha256);
}

// A ledger file damaged inside opens at start-up without a word (the open reads only its schema);
// the check after the window's start-up, or "台帳の検証", finds the damage, says so naming the
// file, and stops printing until the file is mended, leaving it as it was. A sound file's check
// says nothing and printing goes on.
struct LedgerCheck : LedgerPrint {
    QByteArray bytes;

    QByteArray Bytes() {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void StartOn(bool damaged) {
        {
            const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(File());
            QVector<LedgerEntry> rows;
            for (int i = 0; i < 400; ++i) {
                LedgerEntry e;
                e.kind = QStringLiteral("領収書");
                e.documentDate = QStringLiteral("2024-05-17");
                e.counterpart = QString(200, u'山');
                rows << e;
            }
            ledger->Append(rows);
        }
        if (damaged) {
            QFile f(File());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(8192, '\x5a'));
        }
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        EXPECT_TRUE(t.dialogs.messages.empty()) << "the open read the whole file";
        FillSampleReceipt(t.controls);
        bytes = Bytes();
    }
    void CheckAfterStartUp() {
        QObject window;
        const QPointer<QThread> check = CheckLedgerInBackground(s, &window);
        ASSERT_TRUE(check);
        QElapsedTimer waited;
        waited.start();
        while (check && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(check) << "the check did not end";
    }
    void ExpectPrintingStopped() {
        t.dialogs.messages.clear();
        Print();
        EXPECT_TRUE(port.sentTitles.isEmpty());
        const QString refused = t.dialogs.Texts().join(u' ');
        EXPECT_TRUE(refused.contains(QStringLiteral("ledger.sqlite")) && refused.contains(QStringLiteral("壊れています")))
            << refused.toStdString();
        EXPECT_EQ(Bytes(), bytes);
    }
};

TEST_F(LedgerCheck, ASoundFileIsCheckedWithoutAWordAndPrintingGoesOn) {
    StartOn(false);
    CheckAfterStartUp();
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join(u' ').toStdString();
    Print();
    EXPECT_EQ(port.sentTitles.size(), 1);
}

TEST_F(LedgerCheck, TheCheckAfterStartUpStopsPrintingOnADamagedFileAndSaysSo) {
    StartOn(true);
    CheckAfterStartUp();
    const QString said = t.dialogs.Texts().join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("印刷を止めました")) && said.contains(QStringLiteral("ledger.sqlite")))
        << said.toStdString();
    ExpectPrintingStopped();
}

TEST_F(LedgerCheck, TheLedgerWindowsCheckStopsPrintingOnADamagedFile) {
    StartOn(true);
    EXPECT_THROW(VerifySessionLedger(s), LedgerDamaged);
    ExpectPrintingStopped();
}

// No to the reissue question: the status bar does not go on telling of the print before.
TEST_F(LedgerPrint, ANoToTheQuestionBeforePrintingSaysNothingWasPrinted) {
    Start();
    const QString number = t.controls.Text(QStringLiteral("Edit7"));
    Print();
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書を印刷しました"));
    t.controls.SetText(QStringLiteral("Edit7"), number);  // the same receipt again
    t.dialogs.answers = {MessageAnswer::No};
    Print();
    EXPECT_EQ(port.sentTitles.size(), 1);
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書は印刷しませんでした"));
}
