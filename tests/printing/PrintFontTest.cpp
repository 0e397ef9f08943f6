// The font chosen in the list is the face the printed page carries.
#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "documents/FontList.h"
#include "PrintPages.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/QtPrinterPort.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

QString PdfFonts(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {pdf});
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PrintFont, AReceiptPrintsInTheChosenFace) {
    REQUIRE_TEST_QUEUES();
    TestSession t;
    WorkingDirectory cwd(t.dir.path());
    QtPrinterPort port;
    PutSampleForms(t.dir.path());
    t.session.printer = &port;
    RegisterHandlers(t.session);
    ASSERT_TRUE(RunStartUp(t.session));

    const QString chosen = QStringLiteral("IPAPGothic");
    const QString startFace = t.session.ReceiptFontName;
    ASSERT_NE(startFace, chosen);
    Controls& c = t.controls;
    c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(kQueue180));
    FillSampleReceipt(c);
    t.dialogs.messages.clear();
    c.Activate(QStringLiteral("ComboBox2"), c.Items(QStringLiteral("ComboBox2")).indexOf(chosen));
    EXPECT_EQ(t.session.ReceiptFontName, chosen);
    EXPECT_EQ(c.Text(QStringLiteral("Edit42")), chosen);

    const int before = port.LastJobId();
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button11")); })) << t.dialogs.Texts().join('|').toStdString();
    ASSERT_NE(port.LastJobId(), before);
    ASSERT_FALSE(WaitForJobPdf(port.LastJobId()).isEmpty());
    // The document the job handed to CUPS, which keeps it after printing. (cups-pdf's own PDF
    // carries the glyphs as unnamed Type 3 fonts made by its converter.)
    const QString document = QStringLiteral("/var/spool/cups/d%1-001").arg(port.LastJobId(), 5, 10, QLatin1Char('0'));
    const QString fonts = PdfFonts(document);
    EXPECT_TRUE(fonts.contains(chosen)) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(startFace)) << fonts.toStdString();
}

}  // namespace
