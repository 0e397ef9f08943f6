/*
 * Prints a receipt and a delivery slip on the 180 dpi test queue, then saves, clears, reopens and
 * prints them again, expecting identical sheets. The fixture wires a QtPrinterPort into the
 * session, runs startup and selects the queue. Print clicks a print button and renders that job's
 * PDF. RoundTrip chains print, "actSaveAs", "actNew", "actOpen" and print again, then compares the
 * two images pixel for pixel.
 */
#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "PrintPages.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

namespace {

// A document typed, printed, saved, cleared by "新規作成", opened again and printed again on the
// test printer gives the same sheet.
struct PrintDocument : ::testing::Test {
    TestSession t;
    Controls& c = t.controls;
    WorkingDirectory cwd{t.dir.path()};
    QtPrinterPort port;

    void SetUp() override {
        REQUIRE_TEST_QUEUES();
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        t.session.printer = &port;
        c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        // A fixed clock, so both prints carry the same time and can be compared.
        t.session.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); };
        RegisterHandlers(t.session);
        ASSERT_TRUE(RunStartUp(t.session));
        // The queue is picked by its position in the printer list.
        c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(kQueue180));
        // The same document printed again would be a reissue with its mark: this is about the page.
        t.session.issueLog.reset();
    }
    QImage Print(const char* button) {
        const int before = port.LastJobId();
        // Yields a null image when the guarded click does not succeed or no new job id appears, so
        // a silent non-print is caught.
        if (!Guarded(t.dialogs, [&] { c.Click(QString::fromLatin1(button)); }) || port.LastJobId() == before) return {};
        const QString pdf = WaitForJobPdf(port.LastJobId());
        // An empty path means the job's PDF never arrived, which also gives a null image.
        return pdf.isEmpty() ? QImage() : RenderPdfPage(pdf, 180);
    }
    void RoundTrip(const char* printButton, const QString& name) {
        const QImage first = Print(printButton);
        ASSERT_FALSE(first.isNull());
        // The first sheet must carry some ink, so a blank page cannot match a blank page.
        ASSERT_FALSE(InkBounds(first, first.rect()).isEmpty());
        // File dialog answers are queued before the action that asks for them; save and open use
        // the same path.
        t.dialogs.fileAnswers.push_back(t.Path(QStringLiteral("SaveText/") + name));
        t.UserClick(QStringLiteral("actSaveAs"));
        t.UserClick(QStringLiteral("actNew"));
        t.dialogs.fileAnswers.push_back(t.Path(QStringLiteral("SaveText/") + name));
        t.UserClick(QStringLiteral("actOpen"));
        // Reopening must raise no message dialogs.
        EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
        const QImage second = Print(printButton);
        EXPECT_EQ(second, first);
    }
};

TEST_F(PrintDocument, ReceiptPrintsTheSameAfterOpening) {
    c.Activate(QStringLiteral("ComboBox3"), 1);  // the B6 form, with the era option
    for (const auto& [field, text] : {std::pair{"Edit16", "株式会社サンプル"}, {"Edit2", "山田 太郎"},
                                      {"Edit3", "お品代として"}, {"Edit18", "[現金]"}, {"Edit1", "11000"}})
        c.SetText(QString::fromLatin1(field), QString::fromUtf8(text));
    c.Click(QStringLiteral("Button21"));  // the tax split at the standard rate
    RoundTrip("Button11", QStringLiteral("receipt.txt"));
    // Checked after reopening: the 11000 split at the standard rate must still show 10,000 in
    // Edit12.
    EXPECT_EQ(c.Text(QStringLiteral("Edit12")), QStringLiteral("10,000"));
}

TEST_F(PrintDocument, DeliverySlipPrintsTheSameAfterOpening) {
    c.Activate(QStringLiteral("ComboBox3"), 2);
    for (const auto& [field, text] :
         {std::pair{"Edit19", "100-0001"}, {"Edit21", "東京都千代田区千代田"}, {"Edit22", "1-1"}, {"Edit24", "佐藤 花子"},
          {"Edit20", "0312345678"}, {"Edit25", "りんご 1箱"}, {"Edit36", "2"}, {"Edit34", "3000"},
          {"Edit32", "5"}, {"Edit33", "20"}, {"Edit37", "530-0001"}, {"Edit39", "大阪府大阪市"}, {"Edit41", "発送商店"}})
        c.SetText(QString::fromLatin1(field), QString::fromUtf8(text));
    c.SetChecked(QStringLiteral("CheckBox4"), false);
    RoundTrip("Button30", QStringLiteral("delivery.txt"));
}

}  // namespace
