#include "documents/TextHelperHandlers.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TextHelperButtons : public ::testing::Test {
protected:
    TextHelperButtons() { RegisterTextHelperHandlers(t.session); }
    TestSession t;
    Controls& c = t.controls;
};

TEST_F(TextHelperButtons, ConvertOnlyTheirOwnFields) {
    struct Case {
        const char* button;
        QStringList changed;
    };
    const Case cases[] = {
        {"Button25", {"Edit16", "Edit2"}}, {"Button75", {"Edit16", "Edit2"}},
        {"Button77", {"Edit3", "Edit18"}}, {"Button78", {"Edit3", "Edit18"}},
        {"Button55", {"Edit24"}},          {"Button56", {"Edit24"}},
    };
    const QStringList fields = {"Edit16", "Edit2", "Edit3", "Edit18", "Edit24", "Edit1"};
    for (const Case& k : cases) {
        for (const QString& f : fields) c.SetText(f, QStringLiteral(" ｶﾞ１a "));
        c.Click(QString::fromLatin1(k.button));
        const bool toHalf = k.button == std::string("Button25") || k.button == std::string("Button77") ||
                            k.button == std::string("Button55");
        const QString expected = toHalf ? QStringLiteral("ｶﾞ1a") : QStringLiteral("\u3000ガ１ａ\u3000");
        for (const QString& f : fields)
            EXPECT_EQ(c.Text(f), k.changed.contains(f) ? expected : QStringLiteral(" ｶﾞ１a "))
                << k.button << " " << f.toStdString();
    }
}

TEST_F(TextHelperButtons, PasteReplacesWithClipboardTextAsItIs) {
    const std::pair<const char*, const char*> buttons[] = {
        {"Button84", "Edit16"}, {"Button85", "Edit2"},  {"Button86", "Edit1"},  {"Button87", "Edit3"},
        {"Button88", "Edit18"}, {"Button45", "Edit19"}, {"Button46", "Edit20"}, {"Button47", "Edit21"},
        {"Button48", "Edit22"}, {"Button49", "Edit23"}, {"Button50", "Edit24"}, {"Button51", "Edit25"},
        {"Button52", "Edit26"}, {"Button53", "Edit27"}, {"Button54", "Edit28"}, {"Button89", "Edit34"},
        {"Button65", "Edit37"}, {"Button69", "Edit38"}, {"Button66", "Edit39"}, {"Button67", "Edit40"},
        {"Button68", "Edit41"},
    };
    for (const auto& [button, field] : buttons) {
        c.SetText(field, QStringLiteral("old"));
        t.host.clipboard = QStringLiteral("  株式会社\r\nトバロ\u3000");
        c.Click(button);
        EXPECT_EQ(c.Text(field), t.host.clipboard) << button;
        t.host.clipboard.clear();  // an image or nothing on the clipboard
        c.Click(button);
        EXPECT_EQ(c.Text(field), QString()) << button;
    }
}

}  // namespace
