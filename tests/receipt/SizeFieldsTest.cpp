#include "receipt/SizeFields.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Direction = Controls::Direction;

class SizeFields : public ::testing::Test {
protected:
    SizeFields() {
        RegisterSizeFieldHandlers(t.session);
        c.SetText("Edit14", "6");
        c.SetText("Edit15", "6");
        StartSizeSpinners(t.session);
    }
    TestSession t;
    Controls& c = t.controls;
};

TEST_F(SizeFields, StartUpSetsRangeAndPosition) {
    c.SetText("Edit15", "7.5");
    StartSizeSpinners(t.session);
    for (const char* upDown : {"UpDown3", "UpDown4"}) {
        const auto r = c.UpDown(upDown);
        EXPECT_EQ(r.min, 1);
        EXPECT_EQ(r.max, 12);
        EXPECT_EQ(r.increment, 1);
    }
    EXPECT_EQ(c.UpDown("UpDown3").position, 6);
    EXPECT_EQ(c.UpDown("UpDown4").position, 7);
}

TEST_F(SizeFields, ArrowsStepWholeMillimetres) {
    struct Case {
        const char* typed;
        Direction direction;
        const char* shown;
    };
    const Case cases[] = {
        {"7.5", Direction::Down, "7"}, {"7.5", Direction::Up, "8"}, {"7", Direction::Down, "6"},
        {"7", Direction::Up, "8"},     {"12", Direction::Up, "12"}, {"1", Direction::Down, "1"},
        {"20", Direction::Down, "11"}, {"1.5", Direction::Up, "2"},
    };
    for (const char* field : {"Edit14", "Edit15"}) {
        const char* upDown = QString(field) == "Edit14" ? "UpDown3" : "UpDown4";
        for (const Case& k : cases) {
            c.SetText(field, k.typed);
            c.ClickUpDown(upDown, k.direction);
            EXPECT_EQ(c.Text(field), QString::fromLatin1(k.shown)) << field << " " << k.typed;
            EXPECT_EQ(SizeFieldValue(t.session, field), QString::fromLatin1(k.shown).toDouble());
        }
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(SizeFields, TextThatIsNoNumberIsRefusedWithTheUpDownPosition) {
    for (const char* typed : {"abc", "", "6,5", "nan", "1e"}) {
        c.SetText("Edit14", "8.25");
        t.dialogs.messages.clear();
        c.SetText("Edit14", QString::fromLatin1(typed));
        EXPECT_EQ(c.Text("Edit14"), "8") << typed;
        ASSERT_EQ(t.dialogs.Texts(), QStringList({"数値を入力して下さい"})) << typed;
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::None);
    }
    c.SetText("Edit14", "0");  // used unchanged; the position stays within its range
    EXPECT_EQ(c.Text("Edit14"), "0");
    EXPECT_EQ(c.UpDown("UpDown3").position, 1);
}

}  // namespace
