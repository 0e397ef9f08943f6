#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "PrintFakePort.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSelection.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kList = QStringLiteral("ComboBox1");

struct PrintSession : TestSession {
    PrintSession() {
        port.printers = {{QStringLiteral("PLQ-20"), FakePrinterPort::Passbook(180)},
                         {QStringLiteral("PLQ-50S"), FakePrinterPort::Passbook(360)}};
        port.current = QStringLiteral("PLQ-20");
        session.printer = &port;
        RegisterHandlers(session);
        controls.OnTextChanged(QStringLiteral("StatusBar1"), [this] { statuses << controls.Text(QStringLiteral("StatusBar1")); });
    }
    FakePrinterPort port;
    QStringList statuses;
};

const PrintRun kRun{QStringLiteral("トバロ領収書_PRINTER-SPOOL"), QStringLiteral("領収書 印刷中"),
                    QStringLiteral("領収書を印刷しました"), true};

}  // namespace

TEST(PrintRun, ListShowsTheCurrentPrinterAndEveryPrinter) {
    PrintSession t;
    t.port.current = QStringLiteral("PLQ-50S");
    t.controls.Click(QStringLiteral("Button1"));
    EXPECT_EQ(t.controls.Items(kList), (QStringList{QStringLiteral("PLQ-20"), QStringLiteral("PLQ-50S")}));
    EXPECT_EQ(t.controls.Text(kList), QStringLiteral("PLQ-50S"));
    EXPECT_EQ(t.controls.CurrentIndex(kList), 1);

    // The user's choice becomes the current printer at once.
    t.controls.Activate(kList, 0);
    EXPECT_EQ(t.port.current, QStringLiteral("PLQ-20"));
}

TEST(PrintRun, StartUpListsThePrintersAndSelectsTheCurrentOne) {
    PrintSession t;
    WorkingDirectory cwd(t.dir.path());
    PutSampleForms(t.dir.path());
    t.port.current = QStringLiteral("PLQ-50S");
    ASSERT_TRUE(RunStartUp(t.session));
    EXPECT_EQ(t.controls.Items(kList).size(), 2);
    EXPECT_EQ(t.controls.Text(kList), QStringLiteral("PLQ-50S"));
    EXPECT_TRUE(t.port.log.contains(QStringLiteral("select PLQ-50S")));
}

TEST(PrintRun, NoPrintersListsNothingAndSelectsNothing) {
    for (bool withPort : {false, true}) {
        PrintSession t;
        t.port.printers.clear();
        t.port.current.clear();
        if (!withPort) t.session.printer = nullptr;
        t.controls.Click(QStringLiteral("Button1"));
        EXPECT_TRUE(t.controls.Items(kList).isEmpty());
        EXPECT_TRUE(t.controls.Text(kList).isEmpty());
        SelectPrinter(t.session);  // nothing to select, nothing to complain about
        EXPECT_TRUE(t.port.log.isEmpty());
    }
}

TEST(PrintRun, ChainDrawsOnThePageWithFramesOff) {
    for (bool framesBox : {false, true}) {
        PrintSession t;
        t.controls.Click(QStringLiteral("Button1"));
        t.controls.SetCurrentIndex(kList, 1);  // PLQ-50S, without the selection handler
        t.controls.SetChecked(QStringLiteral("CheckBox1"), framesBox);
        t.session.render.TextFramesFlag = framesBox ? 1 : 0;

        RenderContext seen;
        RunPrintJob(t.session, kRun, [&] { seen = t.session.render; });

        EXPECT_EQ(seen.PrintingFlag, kPrinterPage);
        EXPECT_EQ(seen.TextFramesFlag, 0);
        EXPECT_EQ(seen.printerPage, &t.port.page);
        EXPECT_EQ(seen.printer.logPixelsX, 360);
        EXPECT_EQ(t.session.render.PrintingFlag, kPreviewSurface);
        EXPECT_EQ(t.session.render.TextFramesFlag, framesBox ? 1 : 0);
        EXPECT_EQ(t.session.render.printerPage, nullptr);
        EXPECT_EQ(t.port.log, (QStringList{QStringLiteral("select PLQ-50S"),
                                           QStringLiteral("title トバロ領収書_PRINTER-SPOOL"),
                                           QStringLiteral("begin"), QStringLiteral("end")}));
        EXPECT_EQ(t.statuses, (QStringList{QStringLiteral("領収書 印刷中"), QStringLiteral("領収書を印刷しました")}));
    }
}

TEST(PrintRun, FramesStayAsTheyAreWhenTheRunLeavesThem) {
    PrintSession t;
    t.session.render.TextFramesFlag = 1;
    PrintRun run = kRun;
    run.textFramesOff = false;
    int during = -1;
    RunPrintJob(t.session, run, [&] { during = t.session.render.TextFramesFlag; });
    EXPECT_EQ(during, 1);
    EXPECT_EQ(t.session.render.TextFramesFlag, 1);
}

// A failure part-way (a chain that throws, a printer that refuses the page) shows its message,
// leaves the switches at rest and no job open, and the status bar as it was before the run; a
// failed chain's page never reaches the printer.
TEST(PrintRun, FailurePartWayLeavesNothingOpen) {
    const struct {
        const char* name;
        bool chainFails;
        bool printerRefuses;
        const char* lastStep;
    } cases[] = {{"chain", true, false, "abort"}, {"printer", false, true, "end"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSession t;
        t.controls.Click(QStringLiteral("Button1"));
        t.controls.SetChecked(QStringLiteral("CheckBox1"), true);
        t.session.render.TextFramesFlag = 1;
        if (c.printerRefuses) t.port.refusal = QStringLiteral("受け付けません");
        t.session.SetStatus(QStringLiteral("領収書の印字イメージを表示しました"));

        const bool ok = Guarded(t.dialogs, [&] {
            RunPrintJob(t.session, kRun, [&] {
                if (c.chainFails) throw AppError(QStringLiteral("'99999999999' は整数ではありません"));
            });
        });

        EXPECT_FALSE(ok);
        EXPECT_EQ(t.port.log.last(), QString::fromUtf8(c.lastStep));
        EXPECT_FALSE(t.port.jobOpen);
        EXPECT_TRUE(t.port.sentTitles.isEmpty());
        EXPECT_EQ(t.session.render.PrintingFlag, kPreviewSurface);
        EXPECT_EQ(t.session.render.TextFramesFlag, 1);
        EXPECT_EQ(t.session.render.printerPage, nullptr);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_FALSE(t.statuses.contains(QStringLiteral("領収書を印刷しました")));
        EXPECT_EQ(t.controls.Text(QStringLiteral("StatusBar1")), QStringLiteral("領収書の印字イメージを表示しました"));
    }
}

TEST(PrintRun, NoPrinterStopsBeforeTheChain) {
    const struct {
        const char* name;
        bool port;
        QString listed;
        QString message;
    } cases[] = {
        {"no port", false, QString(), NoPrinterMessage()},
        {"no printers", true, QString(), NoPrinterMessage()},
        {"printer gone", true, QStringLiteral("PLQ-99"), QStringLiteral("プリンタ「PLQ-99」が見つかりません.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSession t;
        t.port.printers.clear();
        t.port.current.clear();
        if (!c.port) t.session.printer = nullptr;
        t.controls.SetText(kList, c.listed);
        bool ran = false;
        EXPECT_FALSE(Guarded(t.dialogs, [&] { RunPrintJob(t.session, kRun, [&] { ran = true; }); }));
        EXPECT_FALSE(ran);
        EXPECT_FALSE(t.port.jobOpen);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].text, c.message);
    }
}

TEST(PrintRun, FramePrintOutlines146By103MmOnTheDialogsPrinter) {
    const struct {
        QString printer;
        int right, bottom;
    } cases[] = {{QStringLiteral("PLQ-20"), 1035, 730}, {QStringLiteral("PLQ-50S"), 2069, 1460}};
    for (const auto& c : cases) {
        PrintSession t;
        t.port.dialogPick = c.printer;
        t.controls.Click(QStringLiteral("Button9"));
        EXPECT_EQ(t.port.log, (QStringList{QStringLiteral("dialog"), QStringLiteral("begin"), QStringLiteral("end")}));
        const auto rects = t.port.page.Rectangles();
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(QRect(QPoint(rects[0].x, rects[0].y), QPoint(rects[0].x2, rects[0].y2)),
                  QRect(QPoint(0, 0), QPoint(c.right, c.bottom)));
        EXPECT_TRUE(t.statuses.isEmpty());
    }

    PrintSession cancelled;
    cancelled.controls.Click(QStringLiteral("Button9"));
    EXPECT_EQ(cancelled.port.log, QStringList{QStringLiteral("dialog")});
    EXPECT_TRUE(cancelled.port.page.calls.empty());
}
