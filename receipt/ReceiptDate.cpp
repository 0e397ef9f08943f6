/*
 * Keeps s.ReceiptDate and the year, month and day fields in step, and builds the slip number
 * "yyMMdd-nn" from the date and the sequence stepper. Each field's text-change handler parses the
 * new text and either takes it as the date or reports an error and refills the field. StepDay and
 * SetToday change the date first and then redisplay it, so the field handlers see the date already
 * stored. StartReceiptDate sets up the date and both steppers once. UseFirstFreeSequence asks the
 * issue log for the next unused number of the current date.
 */
#include "receipt/ReceiptDate.h"

#include "base/TextHelpers.h"
#include "session/IssueLog.h"
#include "session/Session.h"

#include <QRegularExpression>

namespace {

const QString kYear = QStringLiteral("Edit4");
const QString kMonth = QStringLiteral("Edit5");
const QString kDay = QStringLiteral("Edit6");
const QString kSlipNumber = QStringLiteral("Edit7");
const QString kEra = QStringLiteral("CheckBox3");
const QString kDayStepper = QStringLiteral("UpDown1");
const QString kSequenceStepper = QStringLiteral("UpDown2");

bool EraChecked(const Session& s) { return s.controls.Checked(kEra); }

QDate CurrentDate(const Session& s) { return s.ReceiptDate.date(); }

QString YearFieldText(const Session& s) {
    const QDate date = CurrentDate(s);
    // With the era box checked, the year field holds the era year; otherwise it holds four digits.
    return EraChecked(s) ? QString::number(EraYear(date)) : date.toString(QStringLiteral("yyyy"));
}

void ShowDateError(Session& s, const QString& text) {
    s.dialogs.Show({QStringLiteral("エラー"), text, MessageIcon::Error, MessageButtons::OkCancel});
}

// Takes the candidate date when the field's text made one; otherwise reports and refills the
// field from ReceiptDate (which runs this handler once more, with a valid text). Either way
// the slip number follows the date.
void AcceptOrRefill(Session& s, const std::optional<QDate>& candidate, const QString& field,
                    const QString& message, const QString& refill) {
    // A QDate built from impossible parts, such as month 13 or 30 February, is invalid and goes to
    // the refill path.
    if (candidate && candidate->isValid()) {
        s.ReceiptDate = QDateTime(*candidate, QTime(0, 0));
    } else {
        ShowDateError(s, message);
        s.controls.SetText(field, refill);
    }
    BuildSlipNumber(s);
}

void YearChanged(Session& s) {
    // The field showing the date as it stands, an era year below 1 included, keeps the date.
    if (s.controls.Text(kYear) == YearFieldText(s)) {
        BuildSlipNumber(s);
        return;
    }
    const QDate date = CurrentDate(s);
    const std::optional<int> year =
        YearFromField(s.controls.Text(kYear), EraChecked(s), s.now().date().year());
    std::optional<QDate> candidate;
    // The month and day are kept, so 29 February moved to a non-leap year is invalid and gets
    // refilled.
    if (year) candidate = QDate(*year, date.month(), date.day());
    AcceptOrRefill(s, candidate, kYear, QStringLiteral("[日付：年] 入力エラー\r\n数値を入力して下さい"),
                   YearFieldText(s));
}

void MonthChanged(Session& s) {
    const QDate date = CurrentDate(s);
    std::optional<QDate> candidate;
    // Year and day are kept, so day 31 with the month changed to 4 is refused.
    if (const auto month = ParseWholeNumber(s.controls.Text(kMonth)))
        candidate = QDate(date.year(), *month, date.day());
    AcceptOrRefill(s, candidate, kMonth, QStringLiteral("[日付：月] 入力エラー\r\n数値 1～12 を入力して下さい"),
                   QString::number(date.month()));
}

void DayChanged(Session& s) {
    const QDate date = CurrentDate(s);
    std::optional<QDate> candidate;
    if (const auto day = ParseWholeNumber(s.controls.Text(kDay)))
        candidate = QDate(date.year(), date.month(), *day);
    // The message names the last day of the month now stored.
    AcceptOrRefill(s, candidate, kDay,
                   QStringLiteral("[日付：日] 入力エラー\r\n数値 1～%1 を入力して下さい").arg(date.daysInMonth()),
                   QString::number(date.day()));
}

void StepDay(Session& s, Controls::Direction direction) {
    // QDate::addDays rolls months and years, for example from 31 December to 1 January of the next
    // year.
    s.ReceiptDate = s.ReceiptDate.addDays(direction == Controls::Direction::Up ? 1 : -1);
    ShowReceiptDate(s);
}

void SetToday(Session& s) {
    s.ReceiptDate = s.now();
    ShowReceiptDate(s);
    // The day stepper is moved to the new day so its next click steps from there.
    s.controls.SetPosition(kDayStepper, CurrentDate(s).day());
    UseFirstFreeSequence(s);
}

}  // namespace

int EraYear(const QDate& date) { return date.year() - kEraYearOffset; }

std::optional<int> YearFromField(const QString& text, bool era, int currentYear) {
    if (era) {
        const std::optional<int> eraYear = ParseWholeNumber(text);
        // Era years below 1 are refused, and so are years whose total would pass 9999.
        if (!eraYear || *eraYear < 1) return std::nullopt;
        return qint64(*eraYear) + kEraYearOffset <= 9999 ? std::optional<int>(*eraYear + kEraYearOffset)
                                                         : std::nullopt;
    }
    // Without the era, 1 to 4 digits are accepted with optional spaces around them.
    static const QRegularExpression digits(QStringLiteral("^ *([0-9]{1,4}) *$"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString yearDigits = match.captured(1);
    const int value = yearDigits.toInt();
    // Three or four digits are taken as the year itself.
    if (yearDigits.size() > 2) return value;
    // One or two digits fall in the 100 years starting 50 before the current year. In 2024 the
    // window starts at 1974, so "80" gives 1980 and "05" gives 2005.
    const int windowStart = currentYear - 50;
    int year = windowStart / 100 * 100 + value;
    if (year < windowStart) year += 100;
    return year;
}

QString SlipNumberText(const QDate& date, int sequence) {
    // "%.2d" pads to two digits: 5 March 2024 with sequence 7 gives "240305-07".
    return date.toString(QStringLiteral("yyMMdd")) + u'-' + QString::asprintf("%.2d", sequence);
}

// "令和6年…" gives "6" as an era year, "2024年" gives "2024", and text without "年" gives an empty
// year.
YearOfDateText YearFromDateText(const QString& text) {
    const QString eraName = QStringLiteral("令和");
    const qsizetype yearMark = text.indexOf(u'年');
    if (text.startsWith(eraName)) {
        if (yearMark < 0) return {QString(), true};
        return {text.mid(eraName.size(), yearMark - eraName.size()), true};
    }
    return {yearMark < 0 ? QString() : text.left(yearMark), false};
}

void ShowReceiptDate(Session& s) {
    const QDate date = CurrentDate(s);
    if (!date.isValid()) return;  // a layout loaded by the start-up before the date is set
    s.controls.SetText(kYear, YearFieldText(s));
    s.controls.SetText(kMonth, QString::number(date.month()));
    s.controls.SetText(kDay, QString::number(date.day()));
}

void BuildSlipNumber(Session& s) {
    s.controls.SetText(kSlipNumber, SlipNumberText(CurrentDate(s), s.controls.UpDown(kSequenceStepper).position));
}

void StartReceiptDate(Session& s) {
    s.ReceiptDate = s.now();
    ShowReceiptDate(s);
    s.controls.SetUpDown(kDayStepper, {0, 32, CurrentDate(s).day(), 1, false});
    s.controls.SetUpDown(kSequenceStepper, {1, 99, 1, 1, false});
    UseFirstFreeSequence(s);
}

void UseFirstFreeSequence(Session& s) {
    // Without an issue log, numbering starts at 1.
    const int issued = s.issueLog ? s.issueLog->HighestSequence(CurrentDate(s)) : 0;
    // The position stops at 99, so a date with 99 issued stays at 99.
    s.controls.SetPosition(kSequenceStepper, std::min(issued + 1, 99));
    BuildSlipNumber(s);
}

void RegisterReceiptDateHandlers(Session& s) {
    Controls& c = s.controls;
    c.OnTextChanged(kYear, [&s] { YearChanged(s); });
    c.OnTextChanged(kMonth, [&s] { MonthChanged(s); });
    c.OnTextChanged(kDay, [&s] { DayChanged(s); });
    c.OnToggled(kEra, [&s] { ShowReceiptDate(s); });
    c.OnUpDownClick(kDayStepper, [&s](Controls::Direction d) { StepDay(s, d); });
    // The release puts the stepper back on the day, so every single click steps.
    c.OnClicked(kDayStepper, [&s] { s.controls.SetPosition(kDayStepper, CurrentDate(s).day()); });
    // Either arrow of the sequence stepper only rebuilds the slip number from its new position.
    c.OnUpDownClick(kSequenceStepper, [&s](Controls::Direction) { BuildSlipNumber(s); });
    c.OnClicked(QStringLiteral("Button57"), [&s] { SetToday(s); });
}
