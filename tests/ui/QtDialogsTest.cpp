#include "TestSupport.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

TEST(QtDialogsTest, NameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*",
         {QStringLiteral("テキストファイル (*.txt)"), QStringLiteral("すべてのファイル (*)")}},
        {"JPEG画像|*.jpg;*.jpeg", {QStringLiteral("JPEG画像 (*.jpg *.jpeg)")}},
        {"", {}},
        {"説明だけ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

// Under the offscreen platform of the tests nobody can answer: boxes answer as if closed.
TEST(QtDialogsTest, WithoutAScreenNothingIsConfirmed) {
    QtDialogs dialogs;
    const struct {
        MessageButtons buttons;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Cancel},
        {MessageButtons::YesCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageAnswer::No},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogs.Show({QStringLiteral("確認"), QStringLiteral("保存しますか"), MessageIcon::Question, c.buttons}),
                  c.answer);
    EXPECT_FALSE(dialogs.OpenFile({}).has_value());
    EXPECT_FALSE(dialogs.SaveFile({}).has_value());
}

// Qt's own buttons speak the user's language, from the system's Qt translations.
// A box opens over the window in use: the ledger window, also just after one of its own dialogs
// (the void's reason) has closed, when no window is active for a moment; never over the main
// window, which would come to the front.
TEST(QtDialogsTest, ABoxOpensOverTheWindowInUse) {
    QtDialogs dialogs;
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    dialogs.SetParentWindow(&main);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(dialogs.Owner(), &main);

    QWidget ledger(&main, Qt::Window);
    ledger.show();
    ledger.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ledger));
    QLineEdit* search = new QLineEdit(&ledger);
    search->show();
    search->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Owner(), &ledger);

    {
        QDialog reason(&ledger);
        QLineEdit* field = new QLineEdit(&reason);
        reason.show();
        reason.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&reason));
        field->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.Owner(), &reason);
    }
    // The dialog is gone and, until the window manager says otherwise, no window is active.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(dialogs.Owner(), &ledger);

    ledger.hide();
    EXPECT_EQ(dialogs.Owner(), &main);
}

TEST(QtDialogsTest, QtsOwnTextsFollowTheLocale) {
    const auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        return box.button(QDialogButtonBox::Cancel)->text().remove(u'&');
    };
    QTranslator* japanese = UseSystemQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr) << "the system's Qt translations (qt6-translations-l10n) are missing";
    EXPECT_TRUE(cancelText().startsWith(QStringLiteral("キャンセル"))) << cancelText().toStdString();
    QCoreApplication::removeTranslator(japanese);
    delete japanese;
    EXPECT_EQ(cancelText(), "Cancel");
    // English is Qt's own language: there is nothing to load, and nothing changes.
    EXPECT_EQ(UseSystemQtTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
    EXPECT_EQ(cancelText(), "Cancel");
}

}  // namespace
