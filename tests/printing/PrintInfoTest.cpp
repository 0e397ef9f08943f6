#include "base/Guarded.h"
#include "PrintFakePort.h"
#include "printing/PrintMethod.h"
#include "printing/PrinterInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(PrintInfo, ReportOfThePassbookPrinter) {
    const QString expected = QStringLiteral(
        "PLQ\r\n\r\nプリンタの解像度\r\n横 = 180 dpi\r\n縦 = 180 dpi\r\n\r\n"
        "印刷開始位置\r\n左余白 = 4.23 mm\r\n上余白 = 5.64 mm\r\n\r\n"
        "左余白 = 30 dot\r\n上余白 = 40 dot\r\n\r\n"
        "紙の大きさ\r\n横 = 146.05 mm\r\n縦 = 282.22 mm\r\n\r\n"
        "印刷可能範囲の大きさ\r\n横 = 135.47 mm\r\n縦 = 268.11 mm\r\n\r\n"
        "右と下の余白の大きさ\r\n右余白 = 6.35 mm\r\n下余白 = 8.47 mm\r\n\r\n"
        "カラー対応\r\nモノクロ");
    EXPECT_EQ(PrinterInfoText(QStringLiteral("PLQ"), FakePrinterPort::Passbook(180)), expected);
}

TEST(PrintInfo, NumbersInShortestFormAndColour) {
    PrinterDevice d = FakePrinterPort::Passbook(180);
    d.physicalWidth = 1440;  // 203.2 mm
    d.logPixelsY = 360;      // the vertical values use the vertical resolution
    const struct {
        int colour;
        const char* text;
    } colours[] = {{1, "モノクロ"}, {2, "カラー"}, {0, "不明"}, {3, "不明"}};
    for (const auto& c : colours) {
        d.colour = c.colour;
        const QStringList lines = PrinterInfoText(QString(), d).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 27);
        EXPECT_EQ(lines[4], QStringLiteral("縦 = 360 dpi"));
        EXPECT_EQ(lines[8], QStringLiteral("上余白 = 2.82 mm"));  // 40 dots at 360 dpi
        EXPECT_EQ(lines[14], QStringLiteral("横 = 203.2 mm"));
        EXPECT_EQ(lines[22], QStringLiteral("右余白 = 63.5 mm"));  // 1440 - 960 - 30 = 450 dots
        EXPECT_EQ(lines[26], QString::fromUtf8(c.text));
    }
}

TEST(PrintInfo, ShowsTheCurrentPrintersValuesInABox) {
    TestSession t;
    FakePrinterPort port;
    port.printers = {{QStringLiteral("A"), FakePrinterPort::Passbook(180)},
                     {QStringLiteral("B"), FakePrinterPort::Passbook(360)}};
    port.current = QStringLiteral("B");
    t.session.printer = &port;
    t.controls.SetText(QStringLiteral("ComboBox1"), QStringLiteral("B"));
    ShowPrinterInfo(t.session);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& box = t.dialogs.messages[0];
    EXPECT_EQ(box.caption, QStringLiteral("印刷情報"));
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.text, PrinterInfoText(QStringLiteral("B"), FakePrinterPort::Passbook(360)) +
                            QStringLiteral("\r\n\r\n印字方式\r\nプリンタドライバ"));
    EXPECT_TRUE(port.log.isEmpty()) << "the report changes nothing";
}

// A printer spoken to in ESC/P shows how: resolution, device and the printer's fonts.
TEST(PrintInfo, ShowsThePrintersEscpMethod) {
    TestSession t;
    FakePrinterPort port;
    port.printers = {{QStringLiteral("B"), FakePrinterPort::Passbook(180)}};
    port.current = QStringLiteral("B");
    t.session.printer = &port;
    t.session.settingsPath = t.Path(QStringLiteral("methods.ini"));
    t.controls.SetText(QStringLiteral("ComboBox1"), QStringLiteral("B"));
    StorePrintMethod(t.session.settingsPath, QStringLiteral("B"), {true, 360, QStringLiteral("/dev/usb/lp0"), true});
    ShowPrinterInfo(t.session);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.endsWith(
        QStringLiteral("印字方式\r\nESC/P（直接） 360×180 dpi /dev/usb/lp0 高速印字（プリンタのフォント）")))
        << t.dialogs.messages[0].text.toStdString();
}

TEST(PrintInfo, NoPrinterGivesAMessage) {
    TestSession t;
    FakePrinterPort port;
    for (PrinterPort* printer : {static_cast<PrinterPort*>(nullptr), static_cast<PrinterPort*>(&port)}) {
        t.session.printer = printer;
        t.dialogs.messages.clear();
        EXPECT_FALSE(Guarded(t.dialogs, [&] { ShowPrinterInfo(t.session); }));
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(t.dialogs.messages[0].text.startsWith(QStringLiteral("プリンタが見つかりません")));
    }
}
