#include "render/BitmapUtils.h"
#include "render/Primitives.h"
#include "session/PaperImage.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/ImageView.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"

#include <QTest>

#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The main window and the image window over the sample forms, as the program starts them.
struct PreviewWindowsTest : testing::Test {
    void SetUp() override {
        PutSampleForms(dir.path());
        PutQuietSettings(dir.path());
        form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(form->StartedUp());
        form->SetImageWindow(&form2);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    ImageView* Image2() { return form->findChild<ImageView*>(QStringLiteral("Image2")); }

    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
    TForm2 form2;
};

TEST_F(PreviewWindowsTest, StartShowsTheFirstPaperAndSizesTheWindow) {
    const Session& s = form->session();
    EXPECT_EQ(QSize(s.pictWidth, s.pictHeight), QSize(1035, 730));
    EXPECT_GT(s.MaximizedHeight, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PreviewWindowsTest, ReducedPreviewFitsTheColumnWidth) {
    form->controls().Click(QStringLiteral("Button7"));
    const QImage shown = Image2()->Image();
    EXPECT_EQ(shown.width(), Image2()->width());
    EXPECT_EQ(shown.height(), ReducedHeight(1035, 730, Image2()->width()));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PreviewWindowsTest, ImageWindowOpensWithThePapersNameAndProportions) {
    form->controls().Click(QStringLiteral("Image2"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form2));
    QTest::qWait(50);  // the height change comes back through the window's resize
    const int w = form2.Image()->width();
    EXPECT_EQ(form2.height(), ReducedHeight(1035, 730, w));
    EXPECT_EQ(form2.Image()->Image().size(), QSize(w, ReducedHeight(1035, 730, w)));
    EXPECT_EQ(form2.windowTitle(), form->controls().Text(QStringLiteral("ComboBox3")));

    form2.resize(500, 500);
    QTest::qWait(50);
    EXPECT_EQ(form2.height(), ReducedHeight(1035, 730, 500));
    EXPECT_EQ(form2.Image()->Image().width(), 500);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PreviewWindowsTest, ImageWindowShowsWhatWasDrawnWhileItWasClosed) {
    Session& s = form->session();
    const std::pair<void (*)(Session&), const char*> rounds[] = {
        {[](Session& session) { LoadPaperImage(session); }, "Image2"},
        {[](Session& session) { DrawTestMark(session.render); }, "actShowImageWindow"},
    };
    for (const auto& [draw, opener] : rounds) {
        form2.hide();
        draw(s);
        s.host.RefreshImageWindow();  // as every preview ends
        form->controls().Click(QString::fromLatin1(opener));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form2));
        QTest::qWait(50);
        const QImage shown = form2.Image()->Image();
        EXPECT_EQ(shown, ShrinkBitmap(s.preview.Image(), shown.width(), shown.height())) << opener;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PreviewWindowsTest, FitButtonsWidenTheWindowAndPutItBack) {
    form->resize(760, form->height());  // a width that fits the test screen with its frame
    const int first = form->width();
    form->controls().Click(QStringLiteral("Button94"));
    EXPECT_NE(form->session().SavedFormWidth, 0);
    // Widened no further than the screen lets it.
    EXPECT_LE(form->frameGeometry().right(), form->screen()->availableGeometry().right());
    form->controls().Click(QStringLiteral("Button94"));
    EXPECT_EQ(form->width(), first);
    form->controls().Click(QStringLiteral("Button94"));
    form->controls().Click(QStringLiteral("Button95"));
    EXPECT_EQ(form->width(), first);
    EXPECT_EQ(form->session().SavedFormWidth, 0);
}

}  // namespace
