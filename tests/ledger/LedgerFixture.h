/*
 * Starts a test session in a temporary folder with the sample forms and quiet settings, and sends
 * printing to a fake 180-dpi passbook printer. SetUp prepares the files and the port, Start
 * registers handlers, runs start-up and fills in a receipt, and tests then call Print and read the
 * ledger back through Rows, whose first row is the newest one.
 */
#pragma once

#include "app/Handlers.h"
#include "app/LedgerStartUp.h"
#include "app/StartUp.h"
#include "ledger/LedgerEntry.h"
#include "ledger/SqlLedger.h"
#include "printing/PrintFakePort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// A started session on the sample forms with its ledger in the data folder, printing receipts on
// a fake 180-dpi printer.
struct LedgerPrint : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    WorkingDirectory cwd{t.dir.path()};
    FakePrinterPort port;

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        port.printers = {{QStringLiteral("PLQ-20"), FakePrinterPort::Passbook(180)}};
        port.current = QStringLiteral("PLQ-20");
        s.printer = &port;
    }
    void Start() {
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        FillSampleReceipt(t.controls);
        t.dialogs.messages.clear();
    }
    QString File() const { return LedgerFile(s); }
    // Opens the ledger file again on each call and asks Find with empty criteria for every row.
    QVector<LedgerEntry> Rows() { return SqlLedger::OpenFile(File())->Find({}); }
    bool PagePrinted(const QString& text) {
        for (const auto& call : port.page.Texts())
            if (call.text == text) return true;
        return false;
    }
    void Print() {
        // Clearing the recorded page text first lets PagePrinted see only this print.
        port.page.Clear();
        t.UserClick(QStringLiteral("Button11"));
    }
};

