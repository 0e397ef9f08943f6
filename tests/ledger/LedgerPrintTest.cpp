/*
 * Tests how printing feeds the ledger. A row is written for each print the printer accepts. A slip
 * number that comes back is offered as a reissue when its content matches and brings a warning
 * when it does not, and content is compared with amounts and postcodes normalised. Numbering goes
 * on after the highest issued, times keep their offsets, a setting switches recording off, and a
 * damaged or unreadable ledger stops printing while its bytes stay as they were. LedgerCheck
 * extends the fixture to seed a 400-row ledger, optionally overwrite its middle, and run the
 * background check.
 */
#include "app/LedgerActions.h"
#include "app/LedgerCheck.h"
#include "base/Guarded.h"
#include "ledger/IssueEntry.h"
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
    // While the port refuses, the print fails, and the empty ledger shows that a refused print
    // leaves no row.
    port.refusal = QStringLiteral("プリンタが拒否しました");
    Print();
    EXPECT_TRUE(Rows().isEmpty());
    port.refusal.reset();
    // Edit7 holds the slip number. It is read before printing because a successful print moves it
    // to the next free number.
    const QString number = t.controls.Text(QStringLiteral("Edit7"));
    Print();
    const QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 1);
    const LedgerEntry& row = rows.front();
    EXPECT_EQ(row.kind, QStringLiteral("領収書"));
    EXPECT_EQ(row.output, QStringLiteral("PLQ-20"));
    EXPECT_EQ(row.counterpart, QStringLiteral("山田商店"));
    EXPECT_EQ(row.amount, 12345);
    EXPECT_EQ(row.slipNumber, number);
    // The row keeps the SHA-256 of the layout file the receipt was printed with.
    EXPECT_EQ(row.layoutSha256, FileSha256(t.Path(QStringLiteral("forms/receipt_146x103.txt"))));
    EXPECT_EQ(row.documentDate, s.ReceiptDate.date().toString(Qt::ISODate));
    // The time must end in an explicit offset or Z, so the stored moment is unambiguous.
    EXPECT_TRUE(row.issuedAt.contains(QRegularExpression(QStringLiteral("[+-]\\d\\d:\\d\\d$|Z$"))));
    // documentLines holds the page's fields one per line; a receipt gives 15, as in the content
    // test's receipt builder.
    EXPECT_EQ(row.documentLines.split(u'\n').size(), 15);
    EXPECT_FALSE(PagePrinted(QStringLiteral("再発行")));
}

TEST_F(LedgerPrint, TheSameReceiptAgainIsAReissueWithItsMarkOnlyWhenTheUserSaysSo) {
    Start();
    const QString number = t.controls.Text(QStringLiteral("Edit7"));
    Print();
    // Setting Edit7 back to the printed number asks for the same slip again.
    t.controls.SetText(QStringLiteral("Edit7"), number);  // the same receipt once more
    // The dialog fake answers questions in queue order. No declines the reissue, so no job is sent
    // and the row count stays at one.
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
    // refersTo holds the number of the first row, which is 1 in a fresh ledger.
    EXPECT_EQ(rows.front().refersTo, 1);
    // The mark belongs to that print alone.
    EXPECT_FALSE(s.reissueMark);

    // The same number with other content: a warning first.
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("999"));
    // Earlier questions are cleared so that only this print's dialog is searched for the warning.
    t.dialogs.messages.clear();
    // Cancel at the different-content warning prints nothing, so the ledger still holds two rows.
    t.dialogs.answers = {MessageAnswer::Cancel};
    Print();
    EXPECT_TRUE(t.dialogs.Texts().join(u' ').contains(QStringLiteral("別の内容で発行済み")));
    EXPECT_EQ(Rows().size(), 2);
}

// How the page shows an amount makes no other receipt: "3300" as typed and "\\3,300-" as the
// print left it are the same receipt, offered as a reissue, and counted once in the month.
TEST_F(LedgerPrint, TheSameReceiptIsAReissueHoweverThePageShowsItsAmount) {
    Start();
    const QString number = t.controls.Text(QStringLiteral("Edit7"));
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("3300"));
    Print();
    // A successful print rewrites Edit1 in its printed form, so the amount the ledger stored came
    // from a differently written text than the next one.
    ASSERT_NE(t.controls.Text(QStringLiteral("Edit1")), QStringLiteral("3300"));  // the print's own form
    t.controls.SetText(QStringLiteral("Edit7"), number);
    // Full-width digits and comma still read as 3300, so the page's content matches and no
    // different-content warning appears.
    t.controls.SetText(QStringLiteral("Edit1"), QStringLiteral("３，３００"));
    Print();
    const QString asked = t.dialogs.Texts().join(u' ');
    EXPECT_TRUE(asked.contains(QStringLiteral("再発行として印刷しますか？"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("別の内容")));
    const QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.front().action, LedgerAction::Reissue);
    const QDate today = s.ReceiptDate.date();
    // The 40-day window either side takes in today's month. Only one total comes back, and slips
    // is 1 with amount 3300, not 6600, because the reissue is not counted as a second slip.
    const QVector<MonthTotals> months = SqlLedger::OpenFile(File())->Summary(today.addDays(-40), today.addDays(40));
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months.front().slips, 1);
    EXPECT_EQ(months.front().amount, 3300);
}

TEST(LedgerContent, AmountsAndCountsAreNumbersPostcodesEitherWidthEverythingElseAsWritten) {
    const auto receipt = [](const QString& amount, const QString& name = QStringLiteral("山田商店"),
                            const QString& registration = {}) {
        LedgerEntry e;
        e.kind = QStringLiteral("領収書");
        e.documentLines = QStringList{QStringLiteral("領収書（146×103）"), QStringLiteral("領収書"), QStringLiteral("2026年12月17日"),
                                      QStringLiteral("261217-01"), {}, name, amount, QStringLiteral("お品代"), {},
                                      QStringLiteral("10"), QStringLiteral("3,000"), QStringLiteral("300"), QStringLiteral("8"), {}, {}}
                              .join(u'\n');
        e.issuerRegistration = registration;
        return e;
    };
    // A delivery slip has 23 lines, with the postcode at 5, the name at 9 and the cash amount at
    // 16.
    const auto slip = [](const QString& postcode, const QString& cash) {
        LedgerEntry e;
        e.kind = QStringLiteral("配送伝票");
        QStringList lines(23);
        lines[0] = QStringLiteral("配送伝票（178×108）");
        lines[1] = e.kind;
        lines[5] = postcode;
        lines[9] = QStringLiteral("佐藤 花子");
        lines[16] = cash;
        e.documentLines = lines.join(u'\n');
        return e;
    };
    const struct {
        const char* what;
        LedgerEntry a, b;
        bool same;
    } cases[] = {
        {"typed and printed amount", receipt(QStringLiteral("3300")), receipt(QStringLiteral("\\3,300-")), true},
        {"full-width digits", receipt(QStringLiteral("３，３００")), receipt(QStringLiteral("3,300-")), true},
        {"another amount", receipt(QStringLiteral("3300")), receipt(QStringLiteral("3301")), false},
        {"an amount and none", receipt(QString()), receipt(QStringLiteral("0")), false},
        {"another addressee", receipt(QStringLiteral("3300")), receipt(QStringLiteral("3300"), QStringLiteral("山田商会")), false},
        {"a number in the name is text", receipt(QStringLiteral("1"), QStringLiteral("1,000")), receipt(QStringLiteral("1"), QStringLiteral("1000")), false},
        {"a registration number added", receipt(QStringLiteral("3300")),
         receipt(QStringLiteral("3300"), QStringLiteral("山田商店"), QStringLiteral("T1234567890123")), false},
        {"postcode in either width", slip(QStringLiteral("６０４８００１"), QStringLiteral("1,200")), slip(QStringLiteral("6048001"), QStringLiteral("1200")), true},
        {"another postcode", slip(QStringLiteral("6048001"), {}), slip(QStringLiteral("6048002"), {}), false},
    };
    for (const auto& c : cases) {
        // Only amount, count and postcode lines are normalised. For example, "３，３００" and "3,300-"
        // both read as 3300, while "1,000" and "1000" in the addressee line stay different text;
        // an empty amount also differs from "0".
        EXPECT_EQ(SameContent(c.a, c.b), c.same) << c.what;
        // Each pair is checked both ways, so SameContent must give the same answer in either
        // order.
        EXPECT_EQ(SameContent(c.b, c.a), c.same) << c.what;
    }
}

// After an issue the page moves to the next free number; a number issued with other content is
// printed under the next free one unless the user says otherwise, and nothing when cancelled.
TEST_F(LedgerPrint, AnIssuedNumberIsNotOfferedAgainAndTheNextFreeNumberComesFirst) {
    Start();
    const QString first = t.controls.Text(QStringLiteral("Edit7"));
    // The first seven characters are the part before the two-digit sequence, which starts at 01.
    const QString prefix = first.left(7);
    Print();
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit7")), prefix + QStringLiteral("02"));
    // Another addressee under the offered free number is a new issue and raises no question.
    t.controls.SetText(QStringLiteral("Edit2"), QStringLiteral("佐藤工務店"));
    Print();
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(Rows().front().slipNumber, prefix + QStringLiteral("02"));

    // Yes prints under the next free number, which is 03 because 01 and 02 are issued; No reuses
    // the first number; Cancel prints nothing.
    const struct {
        MessageAnswer answer;
        QString printedAs;  // empty: nothing printed
    } cases[] = {
        {MessageAnswer::Yes, prefix + QStringLiteral("03")},
        {MessageAnswer::No, first},
        {MessageAnswer::Cancel, {}},
    };
    for (const auto& c : cases) {
        // Each case gets its own addressee from the answer's value, so its content differs from
        // every issued row and the warning comes up every time.
        t.controls.SetText(QStringLiteral("Edit2"), QStringLiteral("別の宛名 %1").arg(int(c.answer)));
        t.controls.SetText(QStringLiteral("Edit7"), first);
        t.dialogs.messages.clear();
        t.dialogs.answers = {c.answer};
        const qsizetype before = Rows().size();
        Print();
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const MessageRequest& asked = t.dialogs.messages.front();
        EXPECT_TRUE(asked.text.contains(QStringLiteral("別の内容で発行済み"))) << asked.text.toStdString();
        EXPECT_EQ(asked.buttons, MessageButtons::YesNoCancel);
        // Caption 0 labels the Yes button and caption 1 the No button.
        EXPECT_EQ(asked.captions.value(0), QStringLiteral("次の番号で印刷"));
        EXPECT_EQ(asked.captions.value(1), QStringLiteral("同じ番号で印刷"));
        const QVector<LedgerEntry> rows = Rows();
        if (c.printedAs.isEmpty()) {
            EXPECT_EQ(rows.size(), before);
            continue;
        }
        ASSERT_EQ(rows.size(), before + 1);
        EXPECT_EQ(rows.front().slipNumber, c.printedAs);
    }
}

// A reissue from the ledger window prints and records the original as it was issued (issuer,
// registration number, addressee, amount, date), whatever the page holds now, and gives the page
// its issuer block back afterwards.
TEST_F(LedgerPrint, AReissuePrintsAndRecordsTheOriginalNotTodaysPage) {
    Start();
    Controls& c = t.controls;
    c.SetChecked(QStringLiteral("CheckBox7"), true);
    c.SetChecked(QStringLiteral("CheckBox10"), true);
    c.SetText(QStringLiteral("Edit9"), QStringLiteral("トバロ商店"));
    c.SetText(QStringLiteral("Edit35"), QStringLiteral("604-8001"));
    c.SetText(QStringLiteral("Edit8"), QStringLiteral("京都市中京区 一之船入町"));
    // The registration number is emptied, so the original prints its registration line with no
    // number.
    c.SetText(QStringLiteral("Edit43"), QString());
    c.SetText(QStringLiteral("Edit10"), QStringLiteral("075-123-4567"));
    c.SetText(QStringLiteral("Edit11"), QString());
    c.SetText(QStringLiteral("Edit5"), QStringLiteral("2"));
    // Edit5 gives month 2 and Edit6 day 15, as the check on documentDate below confirms.
    c.SetText(QStringLiteral("Edit6"), QStringLiteral("15"));
    Print();
    const LedgerEntry original = Rows().front();
    ASSERT_EQ(original.documentDate.mid(5), QStringLiteral("02-15"));

    // Today's page: another month whose day February lacks, a registration number, another
    // issuer, addressee and amount.
    c.SetText(QStringLiteral("Edit5"), QStringLiteral("1"));
    // Month 1 with day 31 is a day February lacks. A reissue built from today's page would print
    // 31, so its absence shows that the original date is used.
    c.SetText(QStringLiteral("Edit6"), QStringLiteral("31"));
    c.SetText(QStringLiteral("Edit43"), QStringLiteral("T1234567890123"));
    c.SetText(QStringLiteral("Edit9"), QStringLiteral("トバロ商店 本店"));
    c.SetText(QStringLiteral("Edit10"), QStringLiteral("075-999-0000"));
    c.SetText(QStringLiteral("Edit11"), QStringLiteral("075-999-0001"));
    c.SetText(QStringLiteral("Edit2"), QStringLiteral("佐藤工務店"));
    c.SetText(QStringLiteral("Edit1"), QStringLiteral("999"));
    port.page.Clear();
    t.dialogs.messages.clear();
    // The original row is reprinted directly as a reissue, and any dialog text is shown if it
    // fails.
    ASSERT_TRUE(Guarded(t.dialogs, [&] { ReprintAsReissue(s, original); })) << t.dialogs.Texts().join(u' ').toStdString();
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join(u' ').toStdString();
    // The registration line with no number is printed as the original printed it.
    for (const char* text : {"再発行", "山田商店", "トバロ商店", "京都市中京区 一之船入町", "〒604-8001", "15", "2",
                             "075-123-4567", "登録番号："})
        EXPECT_TRUE(PagePrinted(QString::fromUtf8(text))) << text;
    // None of today's page values may reach the printed page.
    for (const char* text : {"佐藤工務店", "トバロ商店 本店", "登録番号：T1234567890123", "31", "075-999-0000", "075-999-0001"})
        EXPECT_FALSE(PagePrinted(QString::fromUtf8(text))) << text;

    const QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    const LedgerEntry& reissue = rows.front();
    EXPECT_EQ(reissue.action, LedgerAction::Reissue);
    EXPECT_EQ(reissue.refersTo, original.number);
    // The reissue row matches the original in content and in its exact lines, and refers to the
    // original's number.
    EXPECT_TRUE(SameContent(reissue, original));
    EXPECT_EQ(reissue.documentLines, original.documentLines);
    EXPECT_EQ(reissue.issuerRegistration, QString());
    EXPECT_EQ(reissue.issuerName, QStringLiteral("トバロ商店"));
    EXPECT_EQ(reissue.documentDate, original.documentDate);
    EXPECT_EQ(reissue.amount, original.amount);
    // The shop's issuer block is today's again.
    EXPECT_EQ(c.Text(QStringLiteral("Edit43")), QStringLiteral("T1234567890123"));
    // After the reissue, the page's issuer fields hold today's values again.
    EXPECT_EQ(c.Text(QStringLiteral("Edit9")), QStringLiteral("トバロ商店 本店"));
    EXPECT_EQ(c.Text(QStringLiteral("Edit11")), QStringLiteral("075-999-0001"));
}

TEST_F(LedgerPrint, SlipNumbersStartAfterTheHighestIssuedForTheDate) {
    Start();
    const QString first = t.controls.Text(QStringLiteral("Edit7"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("-01")));
    Print();
    // Issuing 07 directly leaves 02 to 06 unused; numbering resumes after the highest sequence and
    // does not fill the gap.
    t.controls.SetText(QStringLiteral("Edit7"), first.left(7) + QStringLiteral("07"));
    Print();
    // The next start on the same day goes on after 07.
    ASSERT_TRUE(RunStartUp(s));
    EXPECT_EQ(t.controls.Text(QStringLiteral("Edit7")), first.left(7) + QStringLiteral("08"));
}

TEST(LedgerTimes, TheWindowShowsTheLocalClockNotTheRecordsForm) {
    const QTimeZone tokyo("Asia/Tokyo");
    // The stored moment is converted into the given zone and shown without seconds. For example,
    // 07:36:06Z is 16:36 in Tokyo at +9 hours.
    EXPECT_EQ(TimeAsShown(QStringLiteral("2026-12-17T07:36:06Z"), tokyo), QStringLiteral("2026-12-17 16:36"));
    EXPECT_EQ(TimeAsShown(QStringLiteral("2026-12-17T16:36:06+09:00"), tokyo), QStringLiteral("2026-12-17 16:36"));
    EXPECT_EQ(TimeAsShown(QStringLiteral("2026-12-17T16:36:06+09:00"), QTimeZone::utc()), QStringLiteral("2026-12-17 07:36"));
    // Text that does not parse as a time is returned unchanged.
    EXPECT_EQ(TimeAsShown(QStringLiteral("昨日"), tokyo), QStringLiteral("昨日"));
}

// A row keeps the moment with the offset of the clock it was read on, in any zone and season.
TEST(LedgerTimes, ARowKeepsTheMomentWithItsClocksOffset) {
    const QDate winter(2026, 12, 17), summer(2026, 7, 1);
    const QTime at(10, 15, 0);
    const struct {
        QDateTime time;
        const char* kept;
    } cases[] = {
        {QDateTime(winter, at, QTimeZone("Asia/Tokyo")), "2026-12-17T10:15:00+09:00"},
        {QDateTime(summer, at, QTimeZone("Europe/Berlin")), "2026-07-01T10:15:00+02:00"},
        {QDateTime(winter, at, QTimeZone("Europe/Berlin")), "2026-12-17T10:15:00+01:00"},
        {QDateTime(winter, at, QTimeZone::utc()), "2026-12-17T10:15:00Z"},
        {QDateTime(winter, at, Qt::OffsetFromUTC, -(3 * 3600 + 1800)), "2026-12-17T10:15:00-03:30"},
    };
    // The local clock time is kept with that zone's offset on that date: Berlin is +02:00 in July
    // and +01:00 in December, UTC is written as Z, and -12600 seconds is written as -03:30.
    for (const auto& c : cases) EXPECT_EQ(TimeWithOffset(c.time), QString::fromLatin1(c.kept)) << c.kept;
}

TEST_F(LedgerPrint, SwitchedOffInTheSettingsNothingIsKept) {
    t.WriteSettings(QStringLiteral("[Setting]\r\nR_FormName=領収書（146×103）\r\nR_Font=IPAMincho\r\nD_Font=IPAMincho\r\n"
                                   "[Ledger]\r\nRecord=0\r\n"));
    // Removing the file first makes its absence after the print show that nothing created it.
    QFile::remove(File());
    Start();
    Print();
    EXPECT_EQ(port.sentTitles.size(), 1);
    EXPECT_FALSE(QFile::exists(File()));
    // Switched off, recording also raises no dialog.
    EXPECT_EQ(t.dialogs.Texts(), QStringList());
}

TEST_F(LedgerPrint, ALedgerThatCannotBeTrustedStopsEveryPrintAndSaysWhichFile) {
    // 4096 bytes of 'x' cannot be opened as the ledger, and start-up already names the file.
    t.WriteFile(QStringLiteral("Ledger/ledger.sqlite"), QByteArray(4096, 'x'));
    RegisterHandlers(s);
    ASSERT_TRUE(RunStartUp(s));
    FillSampleReceipt(t.controls);
    const QString atStart = t.dialogs.Texts().join(u' ');
    EXPECT_TRUE(atStart.contains(QStringLiteral("ledger.sqlite"))) << atStart.toStdString();
    t.dialogs.messages.clear();
    Print();
    EXPECT_TRUE(port.sentTitles.isEmpty());
    // No "begin" in the port log means no print job was even started.
    EXPECT_FALSE(port.log.contains(QStringLiteral("begin")));
    const QString said = t.dialogs.Texts().join(u' ');
    EXPECT_TRUE(said.contains(QStringLiteral("ledger.sqlite"))) << said.toStdString();
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The unopenable file keeps its exact bytes and is neither replaced nor repaired.
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

TEST_F(LedgerPrint, APdfWrittenIsKeptInTheLedgersFolderWithItsHash) {
    Start();
    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    // The file dialog fake returns this path for the export.
    t.dialogs.fileAnswers.push_back(pdf);
    t.UserClick(QStringLiteral("actExportPdf"));
    const QVector<LedgerEntry> rows = Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().output, QStringLiteral("PDF"));
    EXPECT_EQ(rows.front().pdfSha256, FileSha256(pdf));
    // pdfFile is relative to the Ledger folder, and the copy kept there hashes the same as the
    // exported file.
    EXPECT_EQ(FileSha256(t.Path(QStringLiteral("Ledger/")) + rows.front().pdfFile), rows.front().pdfSha256);
}

// A ledger file damaged inside opens at start-up without a word (the open reads only its schema);
// the check after the window's start-up, or "台帳の検証", finds the damage, says so naming the
// file, and stops printing until the file is mended, leaving it as it was. A sound file's check
// says nothing and printing goes on.
struct LedgerCheck : LedgerPrint {
    // Snapshot of the ledger file after start-up, which ExpectPrintingStopped requires to be
    // unchanged.
    QByteArray bytes;

    QByteArray Bytes() {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void StartOn(bool damaged) {
        {
            // The inner scope closes the ledger before the file is overwritten and the session
            // opens it.
            const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(File());
            QVector<LedgerEntry> rows;
            // 400 rows with 200-character addressees make the file long, so its middle lies well
            // past the start where the schema is read.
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
            // Overwriting 8192 bytes in the middle damages row data while leaving the open at
            // start-up silent.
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
        // The QPointer becomes null once the check's thread object is deleted. The loop processes
        // events for at most 30 seconds until that happens, which also delivers the check's
        // messages.
        const QPointer<QThread> check = CheckLedgerInBackground(s, &window);
        ASSERT_TRUE(check);
        QElapsedTimer waited;
        waited.start();
        while (check && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(check) << "the check did not end";
    }
    // Printing counts as stopped when no job is sent, the message names the file and says it is
    // damaged, and the file's bytes match the snapshot.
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
    // The ledger window's check throws on the damaged file and leaves the session refusing to
    // print.
    EXPECT_THROW(VerifySessionLedger(s), LedgerDamaged);
    ExpectPrintingStopped();
}

// No to the reissue question: the status bar does not go on telling of the print before.
TEST_F(LedgerPrint, ANoToTheQuestionBeforePrintingSaysNothingWasPrinted) {
    Start();
    const QString number = t.controls.Text(QStringLiteral("Edit7"));
    Print();
    // After a successful print the status bar reports that the receipt was printed.
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書を印刷しました"));
    t.controls.SetText(QStringLiteral("Edit7"), number);  // the same receipt again
    t.dialogs.answers = {MessageAnswer::No};
    Print();
    EXPECT_EQ(port.sentTitles.size(), 1);
    // After No, the status bar reports that nothing was printed and no longer shows the earlier
    // print.
    EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書は印刷しませんでした"));
}
