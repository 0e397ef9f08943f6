#pragma once

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "printing/PrinterJobs.h"
#include "printing/PrinterSheets.h"
#include "render/PrinterPort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// The window's session on the sample forms with a receipt and a delivery slip typed in, for the
// tests of what a passbook printer receives.
struct SampleSlips : TestSession {
    std::unique_ptr<WorkingDirectory> cwd;
    SampleSlips() {
        cwd = std::make_unique<WorkingDirectory>(dir.path());
        PutSampleForms(dir.path());
        controls.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        RegisterHandlers(session);
    }
    // Starts the session with the slips typed in; the sample papers, in the list's order.
    QStringList Start() {
        EXPECT_TRUE(RunStartUp(session));
        FillSampleReceipt(controls);
        const std::pair<const char*, QString> slip[] = {
            {"Edit19", QStringLiteral("604-8001")}, {"Edit20", QStringLiteral("075-123-4567")},
            {"Edit21", QStringLiteral("京都府京都市中京区")}, {"Edit22", QStringLiteral("御池通 1-2")},
            {"Edit24", QStringLiteral("山田 太郎 様")}, {"Edit25", QStringLiteral("ドットプリンタ用リボン")},
            {"Edit32", QStringLiteral("3")}, {"Edit34", QStringLiteral("12,800")},
        };
        for (const auto& [field, text] : slip) controls.SetText(QString::fromLatin1(field), text);
        return controls.Items(QStringLiteral("ComboBox3"));
    }
    void Select(int paper) {
        controls.Activate(QStringLiteral("ComboBox3"), paper);
        dialogs.messages.clear();
    }
    // The selected paper's slip through the port, on the sheet the print runs would pick.
    void Print(PrinterPort& port, const PrintCorrection& correction = {}) {
        UseSheetForPaper(session, port, correction);
        PrintSlipPage(session, port, correction);
    }
};
