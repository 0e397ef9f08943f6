/*
 * Exercises the shipping-date and desired-date fields, their up/down steppers and the date buttons
 * through the Controls double, with the clock fixed by SetToday. The fixture registers the
 * delivery handlers, sets today to 17 May 2024 and runs StartShippingDate, so every test starts
 * from that day. An arrow reads the date the fields show, steps one day and writes it back. The
 * shipping arrow also stores the result in s.ShippingDate. A date the fields cannot form is
 * reported as an error dialog through Guarded, and nothing changes.
 */
#include "delivery/DeliveryDates.h"

#include "base/Guarded.h"
#include "delivery/DeliveryHandlers.h"
#include "render/RecordingSurface.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Direction = Controls::Direction;

class DeliveryDates : public ::testing::Test {
protected:
    DeliveryDates() {
        // Previews print on a recording page, so no paper image is needed.
        s.render.preview = &preview;
        s.render.printerPage = &page;
        s.render.PrintingFlag = kPrinterPage;
        s.render.printer.logPixelsX = s.render.printer.logPixelsY = 180;
        RegisterDeliveryHandlers(s);
        SetToday(QDate(2024, 5, 17));
        StartShippingDate(s);
    }
    void SetToday(const QDate& date) {
        // s.now is the session's clock. Capturing the date makes every read return the same
        // moment, 10:30 on that day.
        s.now = [date] { return QDateTime(date, QTime(10, 30)); };
    }
    // Joins the fields with '/', so empty fields show as nothing; "/" means both desired fields
    // are empty.
    QString Shipping() const { return c.Text("Edit29") + u'/' + c.Text("Edit30") + u'/' + c.Text("Edit31"); }
    QString Desired() const { return c.Text("Edit32") + u'/' + c.Text("Edit33"); }
    void TypeShipping(const QString& year, const QString& month, const QString& day) {
        c.SetText("Edit29", year);
        c.SetText("Edit30", month);
        c.SetText("Edit31", day);
    }
    // A click as the window delivers it: a failure is shown, not thrown.
    void Arrow(const char* stepper, Direction direction) {
        Guarded(t.dialogs, [&] { c.ClickUpDown(QString::fromLatin1(stepper), direction); });
    }

    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    RecordingSurface preview;
    RecordingSurface page;
};

TEST_F(DeliveryDates, StartShowsTodayWithBothSteppersOnTheDay) {
    EXPECT_EQ(Shipping(), QStringLiteral("2024/5/17"));
    EXPECT_EQ(Desired(), QStringLiteral("/"));
    EXPECT_EQ(s.ShippingDate, QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
    // Both steppers span 0 to 32 without wrap, and their position is the day of the month, 17.
    for (const char* stepper : {"UpDown5", "UpDown6"}) {
        const Controls::UpDownRange r = c.UpDown(stepper);
        EXPECT_EQ(r.min, 0);
        EXPECT_EQ(r.max, 32);
        EXPECT_EQ(r.position, 17);
        EXPECT_FALSE(r.wrap);
    }
}

TEST_F(DeliveryDates, ShippingArrowsStepOneDayFromWhatTheFieldsShow) {
    const struct {
        const char *year, *month, *day;
        Direction direction;
        const char* after;
    } cases[] = {
        {"2024", "12", "31", Direction::Up, "2025/1/1"},   {"2025", "1", "1", Direction::Down, "2024/12/31"},
        {"2024", "3", "1", Direction::Down, "2024/2/29"},  {"2023", "3", "1", Direction::Down, "2023/2/28"},
        {"2024", "2", "28", Direction::Up, "2024/2/29"},   {"2024", "3", "31", Direction::Up, "2024/4/1"},
        {"2024", "5", "5", Direction::Down, "2024/5/4"},   {" 2024", "05", "09 ", Direction::Up, "2024/5/10"},
    };
    // Each arrow works from the typed fields, not the stored date. " 2024" and "05" are read and
    // written back trimmed and unpadded. Year, month and leap day roll over: 2024/3/1 down gives
    // 2024/2/29, but 2023/3/1 gives 2023/2/28.
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.year) + "/" + item.month + "/" + item.day);
        TypeShipping(item.year, item.month, item.day);
        Arrow("UpDown5", item.direction);
        EXPECT_EQ(Shipping(), QString::fromLatin1(item.after));
        // A stepped date carries midnight as its time, unlike the 10:30 that Button37 stores.
        EXPECT_EQ(s.ShippingDate.time(), QTime(0, 0));
        EXPECT_EQ(s.ShippingDate.date().toString("yyyy/M/d"), QString::fromLatin1(item.after));
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// Forty days on and back, one click each: no click is lost at the stepper's ends.
TEST_F(DeliveryDates, EveryArrowClickStepsHoweverManyInARow) {
    // From 17 May, 40 days up reach 26 June, and 80 down from there reach 7 April. Every click
    // moved one day, well past the stepper's 0 to 32 range.
    for (int i = 0; i < 40; ++i) c.ClickUpDown("UpDown5", Direction::Up);
    EXPECT_EQ(Shipping(), QStringLiteral("2024/6/26"));
    for (int i = 0; i < 80; ++i) c.ClickUpDown("UpDown5", Direction::Down);
    EXPECT_EQ(Shipping(), QStringLiteral("2024/4/7"));

    c.Click("Button39");  // 明日
    // Tomorrow is 18 May. 40 days down give 8 April, and 45 up from there give 23 May.
    for (int i = 0; i < 40; ++i) c.ClickUpDown("UpDown6", Direction::Down);
    EXPECT_EQ(Desired(), QStringLiteral("4/8"));
    for (int i = 0; i < 45; ++i) c.ClickUpDown("UpDown6", Direction::Up);
    EXPECT_EQ(Desired(), QStringLiteral("5/23"));
}

TEST_F(DeliveryDates, TodayThenEitherArrow) {
    TypeShipping("2020", "1", "1");
    // Button37 replaces the typed 2020/1/1 with today and the clock's 10:30. An arrow afterwards
    // steps from that day.
    c.Click("Button37");
    EXPECT_EQ(Shipping(), QStringLiteral("2024/5/17"));
    EXPECT_EQ(s.ShippingDate, QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
    c.ClickUpDown("UpDown5", Direction::Down);
    EXPECT_EQ(Shipping(), QStringLiteral("2024/5/16"));
    c.Click("Button37");
    c.ClickUpDown("UpDown5", Direction::Up);
    EXPECT_EQ(Shipping(), QStringLiteral("2024/5/18"));
}

TEST_F(DeliveryDates, DateTheFieldsDoNotFormIsReportedAndChangesNothing) {
    const struct {
        const char *year, *month, *day;
    } cases[] = {{"2023", "2", "29"}, {"2024", "2", "30"}, {"2024", "", "3"}, {"2024", "5", "x"},
                 {"0", "1", "1"},     {"2024", "13", "1"}, {"", "5", "1"},    {"2024", "5", "99999999999"}};
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.year) + "/" + item.month + "/" + item.day);
        t.dialogs.messages.clear();
        TypeShipping(item.year, item.month, item.day);
        // Snapshots of the stored date and the stepper position, which a refused click must leave
        // as they were.
        const QDateTime before = s.ShippingDate;
        const int position = c.UpDown("UpDown5").position;
        Arrow("UpDown5", Direction::Up);
        // The fields keep exactly what was typed. The refused cases include a missing day in
        // February, an empty month or year, a letter, year 0, month 13 and an eleven-digit day.
        EXPECT_EQ(Shipping(), QStringLiteral("%1/%2/%3").arg(QLatin1String(item.year), QLatin1String(item.month), QLatin1String(item.day)));
        EXPECT_EQ(s.ShippingDate, before);
        EXPECT_EQ(c.UpDown("UpDown5").position, position);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(t.dialogs.messages[0].text.contains(QStringLiteral("出荷日")));
    }
}

TEST_F(DeliveryDates, DesiredDateStepsInTheCurrentYear) {
    SetToday(QDate(2023, 6, 1));  // not a leap year
    const struct {
        const char *month, *day;
        Direction direction;
        const char* after;
    } cases[] = {
        {"12", "31", Direction::Up, "1/1"}, {"1", "1", Direction::Down, "12/31"}, {"2", "28", Direction::Up, "3/1"},
        {"3", "1", Direction::Down, "2/28"}, {"5", "5", Direction::Up, "5/6"},
    };
    // The desired date has no year field, so it is stepped within today's year. With 2023, 2/28 up
    // gives 3/1, and 12/31 up wraps to 1/1.
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.month) + "/" + item.day);
        c.SetText("Edit32", item.month);
        c.SetText("Edit33", item.day);
        Arrow("UpDown6", item.direction);
        EXPECT_EQ(Desired(), QString::fromLatin1(item.after));
    }
    EXPECT_TRUE(t.dialogs.messages.empty());

    // 29 February of a year that has none, and a day without a month.
    for (const char* month : {"2", ""}) {
        t.dialogs.messages.clear();
        c.SetText("Edit32", month);
        c.SetText("Edit33", "29");
        Arrow("UpDown6", Direction::Up);
        EXPECT_EQ(Desired(), QString::fromLatin1(month) + QStringLiteral("/29"));
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_TRUE(t.dialogs.messages[0].text.contains(QStringLiteral("お届け希望日")));
    }

    // An empty day: neither arrow does anything.
    t.dialogs.messages.clear();
    c.SetText("Edit32", "4");
    c.SetText("Edit33", "");
    // Neither direction changes the fields or raises a dialog while the day is empty.
    Arrow("UpDown6", Direction::Up);
    Arrow("UpDown6", Direction::Down);
    EXPECT_EQ(Desired(), QStringLiteral("4/"));
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(DeliveryDates, TomorrowAndClear) {
    // From 31 December, tomorrow is 1 January. Button40 then empties both desired fields.
    SetToday(QDate(2024, 12, 31));
    c.Click("Button39");
    EXPECT_EQ(Desired(), QStringLiteral("1/1"));
    c.Click("Button40");
    EXPECT_EQ(Desired(), QStringLiteral("/"));
}

TEST_F(DeliveryDates, ClearAllKeepsTheSteppedShippingDateAndTheShipper) {
    // The quantity is switched on so that the preview which clear-all runs draws the emptied
    // quantity as 0.
    s.delivery.QUANTITY = 1, s.delivery.QUANTITY_H = 5, s.delivery.QUANTITY_Y = 90, s.delivery.QUANTITY_X3 = 160;
    // Three clicks make the stored shipping date 20 May. The 2030/1/1 typed afterwards must not
    // survive Button41.
    for (int i = 0; i < 3; ++i) c.ClickUpDown("UpDown5", Direction::Up);
    for (const char* field : {"Edit19", "Edit20", "Edit21", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27",
                              "Edit28", "Edit32", "Edit33", "Edit34", "Edit36", "Edit37", "Edit38", "Edit39", "Edit40",
                              "Edit41"})
        c.SetText(field, "1");
    TypeShipping("2030", "1", "1");
    // CheckBox4 is cleared here to show that clear-all ticks it again. CheckBox5 is set to show
    // that it is kept.
    c.SetChecked("CheckBox4", false);
    c.SetChecked("CheckBox5", true);

    c.Click("Button41");

    for (const char* field : {"Edit19", "Edit20", "Edit21", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27",
                              "Edit28", "Edit32", "Edit33", "Edit34", "Edit36"})
        EXPECT_EQ(c.Text(field), QString()) << field;
    for (const char* field : {"Edit37", "Edit38", "Edit39", "Edit40", "Edit41"}) EXPECT_EQ(c.Text(field), "1") << field;
    EXPECT_TRUE(c.Checked("CheckBox5"));
    EXPECT_EQ(Shipping(), QStringLiteral("2024/5/20"));
    EXPECT_TRUE(c.Checked("CheckBox4"));
    EXPECT_EQ(c.Text("StatusBar1"), QStringLiteral("配送伝票の全入力欄をクリアしました"));
    // The preview ran: the empty quantity is a 0 in the third box.
    bool zeroDrawn = false;
    for (const auto& call : page.Texts()) zeroDrawn |= call.text == QStringLiteral("0");
    EXPECT_TRUE(zeroDrawn);
}

}  // namespace
