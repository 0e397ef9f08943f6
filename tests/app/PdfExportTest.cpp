#include "app/PdfExport.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/AppError.h"
#include "printing/PdfPagesPort.h"
#include "printing/PrintFakePort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A started session over the sample forms, the receipt of 146 x 103 mm filled in.
struct PdfExport : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    WorkingDirectory cwd{t.dir.path()};
    FakePrinterPort port;

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        port.printers = {{QStringLiteral("P1"), {}}};
        port.current = QStringLiteral("P1");
        s.printer = &port;
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        FillSampleReceipt(t.controls);
        t.dialogs.messages.clear();
    }
    // "PDF出力" through the menu, saving as `name`.
    QString Export(const QString& action, const QString& name) {
        const QString path = t.Path(name);
        t.dialogs.fileAnswers.push_back(path);
        t.UserClick(action);
        return path;
    }
};

// Page size in points and the number of pages, as pdfinfo reads them.
struct PdfInfo {
    int pages = 0;
    QSizeF size;
};
PdfInfo InfoOf(const QString& path) {
    const QString text = ToolOutput(QStringLiteral("pdfinfo"), {path});
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) info.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

// Image objects the PDF holds, however many pages show them.
QStringList ImageObjects(const QString& path) {
    QStringList objects;
    const QStringList lines = ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split('\n');
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() > 11 && !objects.contains(columns[10])) objects << columns[10];
    }
    return objects;
}

constexpr double kPointsPerDot = 72.0 / 180;

TEST_F(PdfExport, WritesTheReceiptAsTextOnAPageOfThePapersSize) {
    const QString path = Export(QStringLiteral("actExportPdf"), QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('\n').toStdString();
    const PdfInfo info = InfoOf(path);
    EXPECT_EQ(info.pages, 1);
    // 1035 x 730 dots of the scan at 180 dpi, whole points as the PDF's page box keeps them.
    EXPECT_NEAR(info.size.width(), 1035 * kPointsPerDot, 1.0);
    EXPECT_NEAR(info.size.height(), 730 * kPointsPerDot, 1.0);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("山田商店"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12,345"))) << text.toStdString();
    EXPECT_TRUE(ImageObjects(path).isEmpty());
    // Every character in the face the print uses, none in a stand-in.
    const QStringList fonts = ToolOutput(QStringLiteral("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) EXPECT_TRUE(font.startsWith(QStringLiteral("IPAMincho"))) << font.toStdString();
    EXPECT_TRUE(t.controls.Text(QStringLiteral("StatusBar1")).startsWith(QStringLiteral("PDFファイルに出力しました")));
}

TEST_F(PdfExport, WithTheScanThePageShowsThePaperUnderTheData) {
    const QString path = Export(QStringLiteral("actExportPdfWithScan"), QStringLiteral("receipt-scan.pdf"));
    ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('\n').toStdString();
    EXPECT_EQ(ImageObjects(path).size(), 1);
    EXPECT_TRUE(ToolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("山田商店")));
}

TEST_F(PdfExport, CancelledDialogWritesNothing) {
    t.UserClick(QStringLiteral("actExportPdf"));
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.fileRequests[0].request.defaultExtension, QStringLiteral("pdf"));
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_TRUE(QDir(t.Path(QStringLiteral("SavePict"))).entryList(QDir::Files).isEmpty());
}

TEST_F(PdfExport, AFileThatCannotBeWrittenIsReported) {
    Export(QStringLiteral("actExportPdf"), QStringLiteral("nofolder/receipt.pdf"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.contains(QStringLiteral("receipt.pdf")));
    EXPECT_FALSE(QFile::exists(t.Path(QStringLiteral("nofolder/receipt.pdf"))));
}

// Many pages on one paper, with the scan: its data is in the file once.
TEST(PdfPagesPort, AScanOnManyPagesIsStoredOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    PdfPagesPort pdf(path);
    pdf.Page().SetFontFace(QStringLiteral("IPAMincho"));
    for (const char* scan : {"forms/receipt_146x103.jpg", "forms/delivery_178x108.jpg", "forms/receipt_146x103.jpg"}) {
        pdf.SetPaper(SourcePath(QString::fromLatin1(scan)), true);
        pdf.BeginJob();
        pdf.Page().TextOut(100, 100, QStringLiteral("頁"));
        pdf.EndJob();
    }
    EXPECT_FALSE(QFile::exists(path));  // nothing in place before the file is complete
    pdf.Finish();
    const PdfInfo info = InfoOf(path);
    EXPECT_EQ(info.pages, 3);
    EXPECT_EQ(ImageObjects(path).size(), 2);
}

TEST(PdfPagesPort, APageDroppedAfterDrawingRefusesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    PdfPagesPort pdf(path);
    pdf.SetPaper(SourcePath(QStringLiteral("forms/receipt_146x103.jpg")), false);
    pdf.BeginJob();
    pdf.Page().Rectangle(10, 10, 100, 100);
    pdf.AbortJob();
    EXPECT_THROW(pdf.Finish(), AppError);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
