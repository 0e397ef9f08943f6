/*
 * Tests the preview image of the selected paper. LoadPaperImage reads the paper's scan into
 * s.preview, and drawing through its DrawingSurface changes that image. ReducedCopy keeps a
 * shrunken copy in step with the preview. The handlers save the drawn preview or pass buttons on
 * to host windows. The fixture copies the sample forms, reads the paper list inside that copy and
 * registers the preview handlers; drawing before any scan is loaded leaves the image null. Reading
 * and writing failures are checked through recorded dialogs, the status bar and s.scanNotLoaded.
 */
#include "session/PaperImage.h"

#include "app/PreviewHandlers.h"
#include "base/AppError.h"
#include "base/Guarded.h"
#include "render/BitmapUtils.h"
#include "render/DrawingSurface.h"
#include "render/Jpeg.h"
#include "render/PainterSurface.h"
#include "render/Primitives.h"
#include "session/PaperListLoad.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A session over a copy of the sample forms, receipt 146 x 103 selected.
struct PaperImageTest : testing::Test {
    // listFolder makes the copy the working folder for the rest of SetUp, so LoadPaperList reads
    // the copied list.
    void SetUp() override {
        PutSampleForms(t.dir.path());
        const WorkingDirectory listFolder(t.dir.path());
        ASSERT_TRUE(LoadPaperList(s));
        RegisterPreviewHandlers(s);
    }
    // Reads a pixel of the preview image as it is now.
    QRgb Pixel(int x, int y) const { return s.preview.Image().pixel(x, y); }

    TestSession t;
    Session& s = t.session;
};

TEST_F(PaperImageTest, LoadShowsAFreshCopyOfTheScanWithTheListsFont) {
    // The surface takes its font face from ComboBox2's selected item, here the second one.
    t.controls.SetItems("ComboBox2", {"IPAMincho", "IPAGothic"});
    t.controls.SetCurrentIndex("ComboBox2", 1);
    LoadPaperImage(s);
    EXPECT_EQ(QSize(s.pictWidth, s.pictHeight), QSize(1035, 730));
    EXPECT_EQ(s.preview.Image().size(), QSize(1035, 730));
    EXPECT_EQ(s.preview.Surface().FontFace(), "IPAGothic");
    // A load tells the host exactly once, with PaperImageShown.
    EXPECT_EQ(t.host.calls, QStringList{"PaperImageShown"});

    // A pixel away from the mark, taken to check that Button3 restores the scan without changing
    // other pixels.
    const QRgb before = Pixel(150, 150);
    t.controls.Click("Button76");  // the developer's red test mark
    EXPECT_EQ(Pixel(250, 100), qRgb(255, 0, 0));
    // Button3 reloads the scan, so the mark's pixel returns to the JPEG's own value.
    t.controls.Click("Button3");  // "用紙表示"
    EXPECT_EQ(Pixel(250, 100), ReadJpeg(t.Path("forms/receipt_146x103.jpg")).pixel(250, 100));
    EXPECT_EQ(Pixel(150, 150), before);

    // With index -1 the face keeps its last value; index 2 selects the third paper, whose scan is
    // 1261 x 765.
    t.controls.SetCurrentIndex("ComboBox2", -1);  // nothing selected: the face stays
    t.controls.SetCurrentIndex("ComboBox3", 2);
    LoadPaperImage(s);
    EXPECT_EQ(QSize(s.pictWidth, s.pictHeight), QSize(1261, 765));
    EXPECT_EQ(s.preview.Surface().FontFace(), "IPAGothic");
}

TEST_F(PaperImageTest, AChangedScanFileIsReadAgain) {
    LoadPaperImage(s);
    QFile::remove(t.Path("forms/receipt_146x103.jpg"));
    // The file keeps its name but gets another scan, and the second load reports the new size, so
    // the earlier read of that path is not reused.
    QFile::copy(t.Path("forms/receipt_182x128.jpg"), t.Path("forms/receipt_146x103.jpg"));
    LoadPaperImage(s);
    EXPECT_EQ(QSize(s.pictWidth, s.pictHeight), QSize(1290, 907));
}

// An unreadable scan leaves no scan of another paper on screen: the preview is empty, the status
// bar says which file of which paper was not read, and the paper is not loaded until its scan is.
TEST_F(PaperImageTest, AnUnreadableScanShowsNoOtherPapersScan) {
    // A good scan with the red mark is on screen before paper 1's scan is broken.
    LoadPaperImage(s);
    t.controls.Click("Button76");
    t.WriteFile("forms/receipt_182x128.jpg", "broken");
    t.controls.SetCurrentIndex("ComboBox3", 1);
    t.host.calls.clear();
    t.UserClick("Button3");
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(t.dialogs.messages[0].text.contains("receipt_182x128.jpg"));
    // Zero size and a null image: the earlier scan with its mark is not kept.
    EXPECT_EQ(QSize(s.pictWidth, s.pictHeight), QSize(0, 0));
    EXPECT_TRUE(s.preview.Image().isNull());
    // Both views are still refreshed, so they show the empty preview.
    EXPECT_EQ(t.host.calls, (QStringList{"RefreshReducedPreview", "RefreshImageWindow"}));
    EXPECT_EQ(t.controls.Text("StatusBar1"),
              QStringLiteral("領収書用紙「\"%1\"」の画像を読み込めませんでした").arg(t.controls.Text("ComboBox3")));
    EXPECT_EQ(FailureText(s.scanNotLoaded), t.dialogs.messages[0].text);
    t.controls.Click("Button76");  // drawing on no scan does nothing
    EXPECT_TRUE(s.preview.Image().isNull());

    // Restoring the file and clicking again loads the scan and empties scanNotLoaded.
    QFile::remove(t.Path("forms/receipt_182x128.jpg"));
    ASSERT_TRUE(QFile::copy(SourcePath("forms/receipt_182x128.jpg"), t.Path("forms/receipt_182x128.jpg")));
    t.UserClick("Button3");
    EXPECT_EQ(QSize(s.pictWidth, s.pictHeight), QSize(1290, 907));
    EXPECT_TRUE(s.scanNotLoaded.isEmpty());
}

TEST(ReducedHeightTest, TruncatesTheProportionalHeight) {
    // The height is scaled by width over original width and truncated: 730 * 386 / 1035 is 272.25,
    // giving 272, and 2105 * 800 / 1488 is 1131.7, giving 1131. A zero width gives 0 and no
    // division by zero.
    EXPECT_EQ(ReducedHeight(1035, 730, 386), 272);
    EXPECT_EQ(ReducedHeight(1488, 2105, 800), 1131);
    EXPECT_EQ(ReducedHeight(0, 0, 386), 0);
}

TEST_F(PaperImageTest, ReducedCopyFollowsEveryChangeOfTheSurfaceAndOnlyThose) {
    LoadPaperImage(s);
    DrawingSurface& surface = s.preview.Surface();
    surface.SetFontFace(QStringLiteral("IPAGothic"));
    struct Step {
        const char* what;
        std::function<void()> change;
        int width;
        bool remade;
    };
    // Update returns true only when it remakes the copy: first use, a new width, drawn text or
    // lines, or a fresh load. Unchanged calls return false, and the copy always equals
    // ShrinkBitmap of the current image.
    const Step steps[] = {
        {"first copy", [] {}, 386, true},
        {"nothing new", [] {}, 386, false},
        {"another width", [] {}, 200, true},
        {"text drawn", [&] { surface.SetFontCellHeight(40); surface.TextOut(10, 10, QStringLiteral("領収")); }, 200, true},
        {"line drawn", [&] { surface.MoveTo(0, 100); surface.LineTo(1000, 100); }, 200, true},
        {"nothing new after drawing", [] {}, 200, false},
        {"fresh paper", [&] { LoadPaperImage(s); }, 200, true},
    };
    ReducedCopy copy;
    for (const Step& step : steps) {
        step.change();
        const int height = ReducedHeight(s.pictWidth, s.pictHeight, step.width);
        EXPECT_EQ(copy.Update(s.preview, step.width, height), step.remade) << step.what;
        EXPECT_EQ(copy.Image(), ShrinkBitmap(s.preview.Image(), step.width, height)) << step.what;
    }
}

TEST_F(PaperImageTest, DrawingGoesOnAfterTheImageWasReadAndCopiesKeepTheirPixels) {
    LoadPaperImage(s);
    DrawingSurface& surface = s.preview.Surface();
    // Image() copies keep their pixels: fresh still equals the JPEG, and withOneLine lacks the
    // second line while the live preview has it.
    const QImage fresh = s.preview.Image();
    surface.MoveTo(0, 100);
    surface.LineTo(1000, 100);
    const QImage withOneLine = s.preview.Image();
    surface.MoveTo(0, 200);
    surface.LineTo(1000, 200);
    EXPECT_EQ(fresh, ReadJpeg(t.Path("forms/receipt_146x103.jpg")));
    EXPECT_EQ(withOneLine.pixel(500, 100), qRgb(0, 0, 0));
    EXPECT_EQ(withOneLine.pixel(500, 200), fresh.pixel(500, 200));
    EXPECT_EQ(Pixel(500, 200), qRgb(0, 0, 0));
}

// Only the areas drawn on go back to the scan's dots at the next start: whatever was drawn, the
// next preview starts from the untouched scan, and the drawing itself is what a painter draws.
TEST_F(PaperImageTest, EveryPreviewStartsFromTheUntouchedScan) {
    // Each case draws on the preview surface and, through PainterSurface, on a plain copy of the
    // scan; the two must match pixel for pixel, and a reload must bring back the exact scan.
    const QImage scan = ReadJpeg(t.Path("forms/receipt_146x103.jpg"));
    // With clear left true the brush is cleared before the text, while false draws the text over a
    // white cell.
    const auto text = [](int height, int x, int y, const char* words, bool clear = true) {
        return [=](DrawingSurface& d) {
            if (clear) d.SetBrushClear();
            d.SetFontCellHeight(height);
            d.TextOut(x, y, QString::fromUtf8(words));
        };
    };
    const auto line = [](int pen, DrawingSurface::PenStyle style, QPoint from, QPoint to) {
        return [=](DrawingSurface& d) {
            d.SetPenWidth(pen);
            d.SetPenStyle(style);
            d.MoveTo(from.x(), from.y());
            d.LineTo(to.x(), to.y());
        };
    };
    struct Case {
        const char* what;
        std::function<void(DrawingSurface&)> draw;
    };
    // The cases include text bigger than the glyph cache, text and a line running past the image
    // edges, a dotted line, frames and the test mark.
    const Case cases[] = {
        {"text", text(40, 100, 100, "領収書 ÅÉgjÿ")},
        {"text on a white cell", text(40, 100, 300, "但し お品代として", false)},
        {"text larger than the glyph cache", text(300, 200, 200, "金¥12,345-")},
        {"text over the edges", text(120, -60, 650, "様ÅÉgjÿ")},
        {"wide line", line(40, DrawingSurface::PenStyle::Solid, {-20, 400}, {900, 400})},
        {"dotted line", line(1, DrawingSurface::PenStyle::Dot, {30, 600}, {900, 600})},
        {"frame", [](DrawingSurface& d) { d.SetPenWidth(7); d.Rectangle(500, 40, 700, 90); }},
        {"rounded frame", [](DrawingSurface& d) { d.SetPenWidth(9); d.RoundRect(950, 600, 1100, 800, 60, 60); }},
        {"test mark", [](DrawingSurface& d) { RenderContext c; c.preview = &d; DrawTestMark(c); }},
    };
    LoadPaperImage(s);
    DrawingSurface& surface = s.preview.Surface();
    surface.SetFontFace(QStringLiteral("IPAMincho"));
    for (const Case& c : cases) {
        c.draw(surface);
        // The reference image is drawn by a plain QPainter on a copy of the untouched scan.
        QImage painted = scan.copy();
        {
            QPainter painter(&painted);
            PainterSurface plain(&painter);
            plain.SetFontFace(QStringLiteral("IPAMincho"));
            c.draw(plain);
        }
        EXPECT_EQ(s.preview.Image(), painted) << c.what;
        LoadPaperImage(s);
        EXPECT_EQ(s.preview.Image(), scan) << c.what;
    }
    // All cases are drawn without a reload in between, and one load still restores the scan.
    for (const Case& c : cases) c.draw(surface);  // everything between two starts
    LoadPaperImage(s);
    EXPECT_EQ(s.preview.Image(), scan);
}

TEST_F(PaperImageTest, ProposedNamesFollowThePageAndStayInTheFolder) {
    // A fixed clock makes the yymmdd_hhmm prefix of the name predictable.
    s.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 5)); };
    t.controls.SetItems("PageControl1", {"領収書", "配送伝票"});
    const struct { int page; const char* addressee; const char* amount; const char* name; const char* expected; } cases[] = {
        {0, "有限会社 〇〇〇〇", "\\154,900-", "", "240315_0905 領収書_「有限会社 〇〇〇〇」_154900円"},
        {0, "", "", "", "240315_0905 領収書_「」_円"},
        {0, "A/B\\C:D*E?F\"G<H>I|J", "1-2", "", "240315_0905 領収書_「A_B_C_D_E_F_G_H_I_J」_12円"},
        {1, "無視", "1", "山田 太郎", "240315_0905 配送伝票_「山田 太郎」"},
        {1, "", "", "../x/y", "240315_0905 配送伝票_「.._x_y」"},
    };
    for (const auto& c : cases) {
        t.controls.SetCurrentIndex("PageControl1", c.page);
        t.controls.SetText("Edit2", c.addressee);
        t.controls.SetText("Edit1", c.amount);
        t.controls.SetText("Edit24", c.name);
        EXPECT_EQ(ProposedImageName(s), QString::fromUtf8(c.expected));
    }
}

TEST_F(PaperImageTest, SaveImageWritesTheDrawnPreviewAsJpeg) {
    s.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 5)); };
    LoadPaperImage(s);
    t.controls.Click("Button76");
    t.controls.SetText("StatusBar1", "before");

    // No file answer is queued, so the dialog counts as cancelled; the request is still checked.
    t.controls.Click("actSaveImage");  // cancelled: nothing happens
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest request = t.dialogs.fileRequests[0].request;
    EXPECT_TRUE(t.dialogs.fileRequests[0].save);
    EXPECT_EQ(request.folder, t.Path("SavePict"));
    EXPECT_EQ(request.filter, "JPEG(*.JPG)|*.jpg|All(*.*)|*.*");
    EXPECT_EQ(request.defaultExtension, "jpg");
    EXPECT_EQ(request.proposedName, "240315_0905 領収書_「」_円");
    // SavePict exists after the cancelled dialog, so it was created when the dialog was asked for.
    EXPECT_TRUE(QDir(t.Path("SavePict")).exists());
    EXPECT_EQ(t.controls.Text("StatusBar1"), "before");

    t.dialogs.fileAnswers.push_back(t.Path("SavePict/saved.jpg"));
    t.controls.Click("actSaveImage");
    const QImage saved = ReadJpeg(t.Path("SavePict/saved.jpg"));
    EXPECT_EQ(saved.size(), QSize(1035, 730));
    // The thresholds allow for JPEG's lossy colours around the red mark.
    EXPECT_GT(qRed(saved.pixel(250, 100)), 200);  // the red mark is in it
    EXPECT_LT(qGreen(saved.pixel(250, 100)), 60);
    EXPECT_EQ(t.controls.Text("StatusBar1"), "領収書画像を保存しました");
    EXPECT_TRUE(t.dialogs.messages.empty());

    // A folder that cannot be written: the failure is shown, the status stays.
    t.controls.SetText("StatusBar1", "before");
    // The missing subfolder makes the write fail; through UserClick the failure is shown as a
    // dialog naming the file.
    t.dialogs.fileAnswers.push_back(t.Path("SavePict/missing/saved.jpg"));
    t.UserClick("actSaveImage");
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.contains("saved.jpg"));
    EXPECT_EQ(t.controls.Text("StatusBar1"), "before");
}

TEST_F(PaperImageTest, ControlsReachTheSwitchesAndTheWindows) {
    EXPECT_EQ(s.render.TextFramesFlag, 0);
    // CheckBox1 sets TextFramesFlag to 1 when checked and to 0 when not.
    t.controls.SetChecked("CheckBox1", true);
    EXPECT_EQ(s.render.TextFramesFlag, 1);
    t.controls.SetChecked("CheckBox1", false);
    EXPECT_EQ(s.render.TextFramesFlag, 0);

    // Each control should make exactly these host calls, in this order.
    const struct { const char* control; QStringList calls; } cases[] = {
        {"Button7", {"RefreshReducedPreview"}},
        {"Button93", {"RefreshImageWindow"}},
        {"Image2", {"ShowImageWindow", "RefreshImageWindow"}},
        {"actShowImageWindow", {"ShowImageWindow", "RefreshImageWindow"}},
        {"Button94", {"FitToHeight"}},
        {"Button95", {"FitToWidth"}},
    };
    for (const auto& c : cases) {
        t.host.calls.clear();
        t.controls.Click(c.control);
        EXPECT_EQ(t.host.calls, c.calls) << c.control;
    }
}

TEST_F(PaperImageTest, RefreshRunsTheReceiptPreviewOnTheReceiptPage) {
    t.controls.SetItems("PageControl1", {"領収書", "配送伝票"});
    t.controls.SetCurrentIndex("PageControl1", 0);
    // On page 0 the receipt preview runs, loading the scan, so its width becomes 1035.
    t.controls.Click("actRefresh");  // (the bare page's empty tax rates are reported on the way)
    EXPECT_EQ(s.pictWidth, 1035);
    EXPECT_EQ(t.controls.Text("StatusBar1"), "領収書の印字イメージを表示しました");
    EXPECT_TRUE(t.host.calls.contains("RefreshReducedPreview"));
}

TEST_F(PaperImageTest, TestMarkWithoutAnyPaperImageDrawsNothingAndFailsNothing) {
    // No scan was loaded, so the test mark draws nothing and shows no message.
    t.controls.Click("Button76");
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_TRUE(s.preview.Image().isNull());
}

}  // namespace
