#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/ImageView.h"
#include "ui/TForm1.h"
#include "ui/UpDownWidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window on the screens small shops have: it fits the screen's available area with the
// tab bar and the status bar in view, and the page's controls scroll where they do not fit.
struct ShopScreen {
    const char* name;
    ScreenRects rects;
};
const ShopScreen kScreens[] = {
    // The commonest laptop screen, a task bar of 40 pixels at the bottom.
    {"1366x768", {{0, 0, 1366, 768}, {0, 0, 1366, 728}}},
    // 2560 x 1600 at a scale of 2, a panel of 27 pixels at the top.
    {"2560x1600 at scale 2", {{0, 0, 1280, 800}, {0, 27, 1280, 773}}},
    {"1600x1000", {{0, 0, 1600, 1000}, {0, 0, 1600, 1000}}},
};

struct WindowFitTest : testing::Test {
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    RecordingDialogs dialogs;

    void SetUp() override {
        PutSampleForms(dir.path());
        PutQuietSettings(dir.path());
    }
    std::unique_ptr<TForm1> ShownWindow(const ScreenRects& screen) {
        auto form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'), screen);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(20);  // the fit once the frame is known
        return form;
    }
};

// The widget lies whole inside the window and nothing of it is cut off.
bool WholeInView(QWidget* widget) {
    return widget->isVisible() && widget->visibleRegion() == QRegion(widget->rect());
}

void ExpectFits(TForm1& form, const ShopScreen& screen, const char* when) {
    const QString where = QStringLiteral("%1, %2").arg(QLatin1String(screen.name), QLatin1String(when));
    EXPECT_TRUE(screen.rects.available.contains(form.frameGeometry())) << where.toStdString();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    EXPECT_TRUE(WholeInView(pages->tabBar())) << where.toStdString();
    EXPECT_TRUE(WholeInView(form.statusBar())) << where.toStdString();
    EXPECT_TRUE(WholeInView(form.findChild<QWidget*>(QStringLiteral("StatusBar1")))) << where.toStdString();
}

TEST_F(WindowFitTest, TheWindowFitsTheAvailableAreaWithItsTabsAndStatusBar) {
    for (const ShopScreen& screen : kScreens) {
        auto form = ShownWindow(screen.rects);
        ExpectFits(*form, screen, "at start");

        // Every control of the receipt page can be scrolled into view above the tab bar.
        auto* page = form->findChild<QScrollArea*>(QStringLiteral("TabSheet1Scroll"));
        ASSERT_NE(page, nullptr);
        auto* lowest = form->findChild<QWidget*>(QStringLiteral("Button8"));  // "プレビュー"
        page->ensureWidgetVisible(lowest);
        EXPECT_TRUE(WholeInView(lowest)) << screen.name;

        form->controls().Click(QStringLiteral("Button82"));  // "中央"
        ExpectFits(*form, screen, "centred");

        QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("CheckBox6")), Qt::LeftButton, {}, QPoint(6, 8));
        form->resize(5000, 5000);  // unlocked and made as large as it goes
        ExpectFits(*form, screen, "unlocked at its largest");
    }
}

// Controls a user sees and clicks, not the frames that hold them nor a control's own parts.
bool IsControl(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QLabel*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w) ||
           qobject_cast<QScrollBar*>(w) || qobject_cast<ImageView*>(w) || qobject_cast<UpDownWidget*>(w);
}

// Pairs of visible controls that lie over one another, by name.
QStringList OverlappingControls(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!IsControl(w) || !w->isVisible() || w->visibleRegion().isEmpty()) continue;
        bool partOfControl = false;
        for (QWidget* up = w->parentWidget(); up && up != &window; up = up->parentWidget())
            partOfControl = partOfControl || IsControl(up);
        if (!partOfControl) controls << w;
    }
    QStringList overlaps;
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            const QRegion a = controls[i]->visibleRegion().translated(controls[i]->mapTo(&window, QPoint()));
            const QRegion b = controls[j]->visibleRegion().translated(controls[j]->mapTo(&window, QPoint()));
            if (a.intersects(b)) overlaps << controls[i]->objectName() + u'/' + controls[j]->objectName();
        }
    return overlaps;
}

TEST_F(WindowFitTest, AtItsNarrowestNoControlLiesOverAnother) {
    auto form = ShownWindow(kScreens[0].rects);
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("CheckBox6")), Qt::LeftButton, {}, QPoint(6, 8));
    form->resize(0, 0);
    QTest::qWait(20);
    EXPECT_EQ(form->width(), 730);
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QTest::qWait(10);
        EXPECT_EQ(OverlappingControls(*form), QStringList()) << "page " << page;
        EXPECT_TRUE(WholeInView(pages->tabBar()));
        EXPECT_TRUE(WholeInView(form->statusBar()));
    }
}

}  // namespace
