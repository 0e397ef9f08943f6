#include "shell/Controls.h"

#include <gtest/gtest.h>

TEST(Controls, TextHandlerRunsOnRealChangesOnly) {
    Controls c;
    int runs = 0;
    c.OnTextChanged("Edit1", [&] { ++runs; });
    c.SetText("Edit1", "1");
    c.SetText("Edit1", "1");
    c.SetText("Edit1", "2");
    EXPECT_EQ(runs, 2);
}

TEST(Controls, HandlersNestLikeTheToolkit) {
    // A handler that refills its own field runs again inside itself and finds a good text.
    Controls c;
    QStringList seen;
    c.OnTextChanged("Edit4", [&] {
        seen << c.Text("Edit4");
        if (c.Text("Edit4") == "x") c.SetText("Edit4", "2024");
    });
    c.SetText("Edit4", "x");
    EXPECT_EQ(seen, (QStringList{"x", "2024"}));
    EXPECT_EQ(c.Text("Edit4"), "2024");
}

TEST(Controls, CheckHandlerAndDefaults) {
    Controls c;
    EXPECT_TRUE(c.Enabled("Edit9"));
    EXPECT_TRUE(c.Visible("Edit9"));
    EXPECT_FALSE(c.Checked("CheckBox3"));
    int runs = 0;
    c.OnToggled("CheckBox3", [&] { ++runs; });
    c.SetChecked("CheckBox3", false);
    c.SetChecked("CheckBox3", true);
    c.SetChecked("CheckBox3", true);
    EXPECT_EQ(runs, 1);
}

TEST(Controls, UpDownClicksStayInRange) {
    Controls c;
    c.SetUpDown("UpDown2", {1, 99, 98, 1, false});
    QList<Controls::Direction> clicks;
    c.OnUpDownClick("UpDown2", [&](Controls::Direction d) { clicks << d; });
    c.ClickUpDown("UpDown2", Controls::Direction::Up);
    c.ClickUpDown("UpDown2", Controls::Direction::Up);  // at the maximum: no effect
    EXPECT_EQ(c.UpDown("UpDown2").position, 99);
    EXPECT_EQ(clicks.size(), 1);

    c.SetUpDown("UpDown9", {0, 3, 3, 1, true});
    c.ClickUpDown("UpDown9", Controls::Direction::Up);
    EXPECT_EQ(c.UpDown("UpDown9").position, 0);
}

TEST(Controls, ListSelectionByProgramRunsNoHandler) {
    Controls c;
    int runs = 0;
    c.OnTextChanged("ComboBox3", [&] { ++runs; });
    c.SetItems("ComboBox3", {"A", "B"});
    c.SetCurrentIndex("ComboBox3", 1);
    EXPECT_EQ(c.Text("ComboBox3"), "B");
    c.SetCurrentIndex("ComboBox3", 5);
    EXPECT_EQ(c.CurrentIndex("ComboBox3"), -1);
    EXPECT_EQ(runs, 0);
}
