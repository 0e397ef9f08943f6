#include "TestSupport.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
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
        {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogs.Show({QStringLiteral("確認"), QStringLiteral("保存しますか"), MessageIcon::Question, c.buttons}),
                  c.answer);
    EXPECT_FALSE(dialogs.OpenFile({}).has_value());
    EXPECT_FALSE(dialogs.SaveFile({}).has_value());
}

// Qt's own buttons speak the user's language, from the system's Qt translations.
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
