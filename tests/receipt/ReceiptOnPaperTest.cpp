#include "receipt/ReceiptChain.h"

#include "render/Jpeg.h"
#include "render/Units.h"
#include "SampleReceipt.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// A whole session over a copy of the sample forms with the receipt 146 x 103 loaded.
struct ReceiptOnPaper : ::testing::Test {
    void SetUp() override {
        c.SetItems("ComboBox2", {"IPAGothic"});
        c.SetCurrentIndex("ComboBox2", 0);
        ASSERT_TRUE(StartSampleReceipt(t));
        scan = ReadJpeg(t.Path("forms/receipt_146x103.jpg")).convertToFormat(QImage::Format_RGB32);
        t.host.calls.clear();
    }

    // Whether the preview differs from the scan inside an area given in millimetres.
    bool DrawnIn(double left, double top, double right, double bottom) const {
        const QImage preview = s.preview.Image().convertToFormat(QImage::Format_RGB32);
        for (int y = MmToPreviewDots(top); y < MmToPreviewDots(bottom); ++y)
            for (int x = MmToPreviewDots(left); x < MmToPreviewDots(right); ++x)
                if (preview.pixel(x, y) != scan.pixel(x, y)) return true;
        return false;
    }

    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    QImage scan;
};

TEST_F(ReceiptOnPaper, PreviewStartsFromAFreshScanEveryTime) {
    c.SetText("Edit2", QStringLiteral("株式会社トバロ商事"));
    c.SetText("Edit1", QStringLiteral("１２，３４５円"));
    c.SetText("Edit3", QStringLiteral("お品代として"));
    c.Click("Button8");
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(c.Text("Edit1"), QStringLiteral("\\12,345-"));
    EXPECT_EQ(c.Text("Edit13"), QStringLiteral("1,122"));
    EXPECT_EQ(c.Text("StatusBar1"), QStringLiteral("領収書の印字イメージを表示しました"));
    ASSERT_FALSE(t.host.calls.isEmpty());
    EXPECT_EQ(t.host.calls.first(), QStringLiteral("PaperImageShown"));
    EXPECT_EQ(t.host.calls.mid(t.host.calls.size() - 2), QStringList({"RefreshReducedPreview", "RefreshImageWindow"}));

    const ReceiptElement& e = s.receipt;
    EXPECT_TRUE(DrawnIn(e.ATENA_X1, e.ATENA_Y - 6, e.ATENA_X2, e.ATENA_Y));     // addressee
    EXPECT_TRUE(DrawnIn(e.MONEY_X, e.MONEY_Y - 4, e.MONEY_X + 50, e.MONEY_Y + 4));  // amount
    EXPECT_FALSE(DrawnIn(0, 0, 8, 8));                                          // a corner

    c.SetText("Edit2", QString());
    c.Click("Button8");
    EXPECT_FALSE(DrawnIn(e.ATENA_X1, e.ATENA_Y - 6, e.ATENA_X2, e.ATENA_Y));
    EXPECT_TRUE(DrawnIn(e.MONEY_X, e.MONEY_Y - 4, e.MONEY_X + 50, e.MONEY_Y + 4));
}

}  // namespace
