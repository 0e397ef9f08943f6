#include "documents/FontList.h"

#include "app/Handlers.h"
#include "layout/PaperList.h"
#include "printing/PrintFakePort.h"
#include "render/FontFamilies.h"
#include "render/PainterSurface.h"
#include "session/PaperListLoad.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

bool AnyVertical(const QStringList& names) {
    return std::any_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith(u'@'); });
}

TEST(FontList, TheThreeListsOfTheSystemsFonts) {
    const QStringList japanese = JapaneseFontFamilies();
    EXPECT_TRUE(japanese.contains("IPAGothic") && japanese.contains("IPAMincho")) << japanese.join(',').toStdString();
    EXPECT_FALSE(japanese.contains("DejaVu Sans"));
    EXPECT_FALSE(AnyVertical(japanese));

    const QStringList scalable = ScalableFontFamilies();
    EXPECT_TRUE(scalable.contains("DejaVu Sans") && scalable.contains("IPAMincho"));
    EXPECT_FALSE(AnyVertical(scalable));

    EXPECT_EQ(AllFontFamilies(), QFontDatabase::families());
}

TEST(FontList, LookUps) {
    const QStringList list = {"領収書", "領収書", "配送伝票", "Abc"};
    const struct {
        const char* text;
        int exact;
        int ignoringCase;
    } cases[] = {{"配送伝票", 2, 2}, {"領収書", 0, 0}, {"abc", -1, 3}, {"", -1, -1}, {"配送", -1, -1}};
    for (const auto& k : cases) {
        EXPECT_EQ(IndexOfExact(k.text, list), k.exact) << k.text;
        EXPECT_EQ(IndexIgnoringCase(k.text, list), k.ignoringCase) << k.text;
    }

    EXPECT_TRUE(FontIsInstalled("ipagothic"));
    EXPECT_FALSE(FontIsInstalled("メイリオ"));
    EXPECT_FALSE(FontIsInstalled(""));
    // "ＭＳ 明朝" is not on these machines: the fallback is an installed Japanese face.
    const QString fallback = FallbackFontName();
    EXPECT_TRUE(JapaneseFontFamilies().contains(fallback)) << fallback.toStdString();

    EXPECT_EQ(FontEntryHeight(96), 25);
    EXPECT_EQ(FontEntryHeight(120), 30);
}

// A character the chosen face lacks is drawn by a face that has it, not left out.
TEST(FontList, CharactersTheFaceLacksAreStillDrawn) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(&painter);
    surface.SetFontFace("IPAGothic");
    surface.SetFontCellHeight(40);
    surface.TextOut(0, 0, QStringLiteral("\u2714\u2713"));  // heavy check mark, check mark
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50);
}

struct FontChoice : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    FakePrinterPort port;

    void SetUp() override {
        s.printer = &port;
        RegisterHandlers(s);
        s.ReceiptFontName = "IPAGothic";
        s.DeliveryFontName = "IPAMincho";
        c.Click("Button16");
    }
    void Choose(const QString& face) { c.Activate("ComboBox2", c.Items("ComboBox2").indexOf(face)); }
};

TEST_F(FontChoice, AChosenFontServesTheCurrentKindOnly) {
    // A delivery paper selected as the user selects it, so its preview can run.
    WorkingDirectory cwd(t.dir.path());
    PutSampleForms(t.dir.path());
    ASSERT_TRUE(LoadPaperList(s));
    int paper = 0;
    while (s.papers[paper].kind != PaperKind::Delivery) ++paper;
    c.Activate("ComboBox3", paper);
    ASSERT_EQ(s.CurrentPaperKind, PaperKind::Delivery);
    Choose("IPAPGothic");
    EXPECT_EQ(s.DeliveryFontName, "IPAPGothic");
    EXPECT_EQ(s.ReceiptFontName, "IPAGothic");
    EXPECT_EQ(c.Text("StatusBar1"), "配送伝票の印字イメージを表示しました");
    EXPECT_EQ(port.page.FontFace(), "IPAPGothic");
    EXPECT_EQ(s.preview.Surface().FontFace(), "IPAPGothic");
    EXPECT_EQ(c.Text("Edit42"), "IPAPGothic");
}

TEST_F(FontChoice, RefillingTheListKeepsTheFontsAndSelectsThePrintersOne) {
    UseFontOfKind(s, "ipamincho");
    c.Click("Button6");
    EXPECT_EQ(c.Items("ComboBox2"), QFontDatabase::families());
    EXPECT_EQ(c.Text("ComboBox2"), "IPAMincho");
    c.Click("Button10");
    EXPECT_EQ(c.CurrentIndex("ComboBox2"), -1);
    c.Click("Button16");
    EXPECT_EQ(c.Text("ComboBox2"), "IPAMincho");
    EXPECT_EQ(s.ReceiptFontName, "IPAGothic");
    EXPECT_EQ(s.DeliveryFontName, "IPAMincho");
}

// Qt lists a face under the name of the session's language only; its other names find it too,
// in the list as in the settings file, and a name is kept as the user wrote it.
TEST_F(FontChoice, AFaceIsFoundByItsNameInAnyLanguage) {
    const QStringList listed = QFontDatabase::families();
    const struct {
        const char* name;
        const char* other;
    } faces[] = {{"IPAMincho", "IPA明朝"}, {"ipa p明朝", "IPAPMincho"}, {"IPA Pゴシック", "ipapgothic"}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(FontIsInstalled(f.name));
        EXPECT_TRUE(listed.contains(InstalledFamily(f.name)));
        EXPECT_EQ(InstalledFamily(f.name), InstalledFamily(f.other));
    }
    EXPECT_TRUE(InstalledFamily("メイリオ").isEmpty());

    UseFontOfKind(s, "IPA明朝");
    EXPECT_EQ(c.Text("ComboBox2"), InstalledFamily("IPAMincho"));
    EXPECT_EQ(port.page.FontFace(), "IPA明朝");
}

}  // namespace
