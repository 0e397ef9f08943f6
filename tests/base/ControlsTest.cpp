/*
 * Checks the Controls registry of named form widgets. Change and toggle handlers run only on a
 * real change, and a handler that sets its own field runs again inside itself. Up-down clicks keep
 * to their range, unknown names throw AppError, and selecting a list item from the program runs no
 * handler. Each test builds its own Controls, so no handler or value carries over between tests.
 */
#include "base/Controls.h"

#include "base/AppError.h"

#include <gtest/gtest.h>

TEST(Controls, TextHandlerRunsOnRealChangesOnly) {
    Controls c;
    int runs = 0;
    c.OnTextChanged("Edit1", [&] { ++runs; });
    c.SetText("Edit1", "1");
    // The same text set twice counts once, so only "1" and "2" reach the handler and give 2 runs.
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
        // The check on "x" ends the nesting: the inner SetText runs the handler again with "2024",
        // which does not match, so it stops after one level.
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
    // Setting false on a box that starts unchecked is no change, and the repeated true is skipped
    // too, so only one run counts.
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
    // Only the click that moved the position reached the handler, so a blocked click at the limit
    // runs nothing.
    EXPECT_EQ(clicks.size(), 1);

    // Here the last field is true and the position starts at the top value 3; the expected 0 after
    // Up shows the position coming round to the bottom instead of staying put.
    c.SetUpDown("UpDown3", {0, 3, 3, 1, true});
    c.ClickUpDown("UpDown3", Controls::Direction::Up);
    EXPECT_EQ(c.UpDown("UpDown3").position, 0);
}

TEST(Controls, KnowsOnlyTheFormsNames) {
    Controls c;
    // The form's widgets and actions, and the names the form does not hold.
    for (const char* name : {"Edit46", "CheckBox12", "UpDown6", "ComboBox3", "PageControl1", "actSaveAs",
                             "StatusBar1", "Timer1", "Image1"})
        EXPECT_TRUE(c.Has(QString::fromLatin1(name))) << name;
    // A misspelt name fails at once, whether read, written or given a handler.
    for (const char* name : {"Edit47", "edit2", "Buton8", ""}) {
        const QString n = QString::fromLatin1(name);
        EXPECT_FALSE(c.Has(n)) << name;
        // Reading, writing and giving a handler each throw AppError for an unknown name, the empty
        // name included.
        EXPECT_THROW(c.Text(n), AppError) << name;
        EXPECT_THROW(c.SetText(n, "x"), AppError) << name;
        EXPECT_THROW(c.Checked(n), AppError) << name;
        EXPECT_THROW(c.OnClicked(n, [] {}), AppError) << name;
    }
}

TEST(Controls, ListSelectionByProgramRunsNoHandler) {
    Controls c;
    int runs = 0;
    c.OnTextChanged("ComboBox3", [&] { ++runs; });
    c.SetItems("ComboBox3", {"A", "B"});
    // Choosing index 1 shows the second item's text, yet the text handler above is expected to
    // stay silent because the program made the change.
    c.SetCurrentIndex("ComboBox3", 1);
    EXPECT_EQ(c.Text("ComboBox3"), "B");
    // An index past the two items leaves no selection, reported as -1, rather than picking the
    // last item.
    c.SetCurrentIndex("ComboBox3", 5);
    EXPECT_EQ(c.CurrentIndex("ComboBox3"), -1);
    EXPECT_EQ(runs, 0);
}
