#include "receipt/ReceiptDate.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Direction = Controls::Direction;

class ReceiptDateFields : public ::testing::Test {
protected:
    ReceiptDateFields() {
        RegisterReceiptDateHandlers(s);
        StartOn(QDate(2024, 5, 17));
    }

    void StartOn(const QDate& date) {
        s.now = [date] { return QDateTime(date, QTime(9, 30)); };
        StartReceiptDate(s);
        t.dialogs.messages.clear();
    }
    void SetDate(const QDate& date) {
        s.ReceiptDate = QDateTime(date, QTime(0, 0));
        ShowReceiptDate(s);
    }
    QStringList Fields() const { return {c.Text("Edit4"), c.Text("Edit5"), c.Text("Edit6"), c.Text("Edit7")}; }

    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
};

TEST_F(ReceiptDateFields, StartUpFillsFieldsSteppersAndSlipNumber) {
    EXPECT_EQ(Fields(), QStringList({"2024", "5", "17", "240517-01"}));
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2024, 5, 17));
    const auto day = c.UpDown("UpDown1");
    EXPECT_EQ(day.position, 17);
    EXPECT_EQ(day.min, 0);
    EXPECT_EQ(day.max, 32);
    EXPECT_FALSE(day.wrap);
    const auto sequence = c.UpDown("UpDown2");
    EXPECT_EQ(sequence.position, 1);
    EXPECT_EQ(sequence.min, 1);
    EXPECT_EQ(sequence.max, 99);
}

TEST_F(ReceiptDateFields, FieldChecks) {
    struct Case {
        QDate start;
        bool era;
        const char* field;
        QString typed;
        QDate expected;      // the date afterwards
        QString message;     // empty when accepted
        QString shown;       // the field afterwards
    };
    const QString yearError = QStringLiteral("[日付：年] 入力エラー\r\n数値を入力して下さい");
    const QString monthError = QStringLiteral("[日付：月] 入力エラー\r\n数値 1～12 を入力して下さい");
    const auto dayError = [](int last) {
        return QStringLiteral("[日付：日] 入力エラー\r\n数値 1～%1 を入力して下さい").arg(last);
    };
    const Case cases[] = {
        {{2024, 1, 31}, false, "Edit5", "2", {2024, 1, 31}, monthError, "1"},
        {{2024, 1, 31}, false, "Edit5", "3", {2024, 3, 31}, {}, "3"},
        {{2024, 1, 15}, false, "Edit5", "13", {2024, 1, 15}, monthError, "1"},
        {{2024, 1, 15}, false, "Edit5", " 7 ", {2024, 7, 15}, {}, " 7 "},
        {{2024, 1, 15}, false, "Edit5", "", {2024, 1, 15}, monthError, "1"},
        {{2024, 2, 29}, false, "Edit4", "2023", {2024, 2, 29}, yearError, "2024"},
        {{2024, 2, 29}, false, "Edit4", "2028", {2028, 2, 29}, {}, "2028"},
        {{2024, 5, 17}, false, "Edit4", "25", {2025, 5, 17}, {}, "25"},
        {{2024, 5, 17}, false, "Edit4", "73", {2073, 5, 17}, {}, "73"},  // the window of 2024
        {{2024, 5, 17}, false, "Edit4", "74", {1974, 5, 17}, {}, "74"},
        {{2024, 5, 17}, false, "Edit4", "202", {202, 5, 17}, {}, "202"},
        {{2024, 5, 17}, false, "Edit4", "12345", {2024, 5, 17}, yearError, "2024"},
        {{2024, 5, 17}, false, "Edit4", "20x4", {2024, 5, 17}, yearError, "2024"},
        {{2024, 5, 17}, false, "Edit4", "-24", {2024, 5, 17}, yearError, "2024"},
        {{2024, 5, 17}, true, "Edit4", "7", {2025, 5, 17}, {}, "7"},
        {{2024, 5, 17}, true, "Edit4", "0", {2024, 5, 17}, yearError, "6"},
        {{2024, 5, 17}, true, "Edit4", "-3", {2024, 5, 17}, yearError, "6"},
        {{2024, 5, 17}, true, "Edit4", "6.5", {2024, 5, 17}, yearError, "6"},
        {{2024, 2, 10}, false, "Edit6", "29", {2024, 2, 29}, {}, "29"},
        {{2023, 2, 10}, false, "Edit6", "29", {2023, 2, 10}, dayError(28), "10"},
        {{2024, 4, 10}, false, "Edit6", "0", {2024, 4, 10}, dayError(30), "10"},
        {{2024, 4, 10}, false, "Edit6", "abc", {2024, 4, 10}, dayError(30), "10"},
    };
    for (const Case& k : cases) {
        c.SetChecked("CheckBox3", k.era);
        SetDate(k.start);
        c.SetPosition("UpDown2", 3);
        t.dialogs.messages.clear();
        c.SetText(k.field, k.typed);
        const std::string label = std::string(k.field) + " " + k.typed.toStdString();
        EXPECT_EQ(s.ReceiptDate.date(), k.expected) << label;
        EXPECT_EQ(c.Text(k.field), k.shown) << label;
        EXPECT_EQ(c.Text("Edit7"), SlipNumberText(k.expected, 3)) << label;
        if (k.message.isEmpty()) {
            EXPECT_TRUE(t.dialogs.messages.empty()) << label;
        } else {
            ASSERT_EQ(t.dialogs.messages.size(), 1u) << label;
            const MessageRequest& m = t.dialogs.messages[0];
            EXPECT_EQ(m.text, k.message) << label;
            EXPECT_EQ(m.icon, MessageIcon::Error);
            EXPECT_EQ(m.buttons, MessageButtons::OkCancel);
        }
    }
}

TEST_F(ReceiptDateFields, TypingAYearDigitByDigitPassesThroughTheIntermediateYears) {
    StartOn(QDate(2025, 3, 1));
    QList<int> years;
    for (const char* typed : {"2", "20", "202", "2025"}) {
        c.SetText("Edit4", QString::fromLatin1(typed));
        years << s.ReceiptDate.date().year();
    }
    EXPECT_EQ(years, QList<int>({2002, 2020, 202, 2025}));
}

TEST_F(ReceiptDateFields, EraOption) {
    c.SetChecked("CheckBox3", true);
    EXPECT_EQ(Fields(), QStringList({"6", "5", "17", "240517-01"}));
    c.SetText("Edit4", "7");
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2025, 5, 17));
    c.SetChecked("CheckBox3", false);
    EXPECT_EQ(c.Text("Edit4"), "2025");

    // A date before era year 1 is kept when the era option is checked: the year field shows
    // the era year the rule gives (0 for 2018), and stepping across the era's start works both ways.
    SetDate(QDate(2016, 8, 3));
    c.SetChecked("CheckBox3", true);
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2016, 8, 3));
    EXPECT_EQ(Fields(), QStringList({"-2", "8", "3", "160803-01"}));
    SetDate(QDate(2019, 1, 1));
    c.Click("UpDown1");
    c.ClickUpDown("UpDown1", Direction::Down);
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2018, 12, 31));
    EXPECT_EQ(c.Text("Edit4"), "0");
    c.Click("UpDown1");
    c.ClickUpDown("UpDown1", Direction::Up);
    EXPECT_EQ(Fields(), QStringList({"1", "1", "1", "190101-01"}));
    EXPECT_TRUE(t.dialogs.messages.empty());

    // A typed era year below 1 is refused and the field shows the date again.
    c.SetText("Edit4", "0");
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2019, 1, 1));
    EXPECT_EQ(c.Text("Edit4"), "1");
    EXPECT_EQ(t.dialogs.Texts(), QStringList({"[日付：年] 入力エラー\r\n数値を入力して下さい"}));
}

TEST_F(ReceiptDateFields, DayStepperRollsOverMonthsAndYears) {
    struct Case {
        QDate start;
        Direction direction;
        QDate expected;
    };
    const Case cases[] = {
        {{2024, 12, 31}, Direction::Up, {2025, 1, 1}},
        {{2025, 1, 1}, Direction::Down, {2024, 12, 31}},
        {{2024, 2, 28}, Direction::Up, {2024, 2, 29}},
        {{2023, 2, 28}, Direction::Up, {2023, 3, 1}},
        {{2024, 3, 1}, Direction::Down, {2024, 2, 29}},
    };
    c.SetPosition("UpDown2", 7);
    for (const Case& k : cases) {
        SetDate(k.start);
        c.Click("UpDown1");  // the release before puts the stepper on the day
        c.ClickUpDown("UpDown1", k.direction);
        EXPECT_EQ(s.ReceiptDate.date(), k.expected) << k.start.toString().toStdString();
        EXPECT_EQ(Fields(), QStringList({k.expected.toString("yyyy"), QString::number(k.expected.month()),
                                         QString::number(k.expected.day()), SlipNumberText(k.expected, 7)}));
        c.Click("UpDown1");
        EXPECT_EQ(c.UpDown("UpDown1").position, k.expected.day());
    }
}

TEST_F(ReceiptDateFields, HeldArrowStopsAtTheStepperLimits) {
    SetDate(QDate(2024, 5, 30));
    c.Click("UpDown1");
    for (int i = 0; i < 5; ++i) c.ClickUpDown("UpDown1", Direction::Up);  // held: no release
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2024, 6, 1));                  // 32 − 30 steps
    c.Click("UpDown1");
    for (int i = 0; i < 5; ++i) c.ClickUpDown("UpDown1", Direction::Down);
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2024, 5, 31));                 // 1 step to position 0
}

TEST_F(ReceiptDateFields, SequenceStepperAndHandTypedSlipNumbers) {
    c.SetPosition("UpDown2", 9);
    c.ClickUpDown("UpDown2", Direction::Up);
    EXPECT_EQ(c.Text("Edit7"), "240517-10");
    c.SetPosition("UpDown2", 99);
    c.SetText("Edit7", "手書き-1");
    c.ClickUpDown("UpDown2", Direction::Up);  // at the limit: nothing happens
    EXPECT_EQ(c.Text("Edit7"), "手書き-1");
    c.SetText("Edit6", "18");                  // the next date change rebuilds it
    EXPECT_EQ(c.Text("Edit7"), "240518-99");
    c.SetPosition("UpDown2", 1);
    c.ClickUpDown("UpDown2", Direction::Down);
    EXPECT_EQ(c.Text("Edit7"), "240518-99");
}

TEST_F(ReceiptDateFields, CurrentDateButtonRestartsTheSequence) {
    c.SetChecked("CheckBox3", true);
    SetDate(QDate(2024, 1, 3));
    c.SetPosition("UpDown2", 42);
    s.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(15, 0)); };
    c.Click("Button57");
    EXPECT_EQ(Fields(), QStringList({"6", "5", "17", "240517-01"}));
    EXPECT_EQ(c.UpDown("UpDown1").position, 17);
    EXPECT_EQ(c.UpDown("UpDown2").position, 1);
}

TEST(ReceiptDate, YearFromDateText) {
    struct Case {
        const char16_t* text;
        const char16_t* year;
        bool era;
    };
    const Case cases[] = {
        {u"令和6年5月17日", u"6", true}, {u"2024年5月17日", u"2024", false}, {u"5月17日", u"", false},
        {u"令和", u"", true},            {u"", u"", false},                 {u"平成31年4月1日", u"平成31", false},
    };
    for (const Case& k : cases) {
        const YearOfDateText y = YearFromDateText(QString::fromUtf16(k.text));
        EXPECT_EQ(y.year, QString::fromUtf16(k.year));
        EXPECT_EQ(y.era, k.era);
    }
}

TEST(ReceiptDate, TwoDigitYearWindowFollowsTheCurrentYear) {
    EXPECT_EQ(YearFromField("0", false, 2025), 2000);
    EXPECT_EQ(YearFromField("74", false, 2025), 2074);
    EXPECT_EQ(YearFromField("75", false, 2025), 1975);
    EXPECT_EQ(YearFromField("99", false, 2025), 1999);
    EXPECT_EQ(YearFromField("75", false, 2026), 2075);
    EXPECT_EQ(YearFromField(" 07 ", false, 2025), 2007);
    EXPECT_EQ(YearFromField("2147483647", true, 2025), std::nullopt);
}

}  // namespace
