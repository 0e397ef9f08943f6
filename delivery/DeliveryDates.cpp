#include "delivery/DeliveryDates.h"

#include "base/TextHelpers.h"
#include "delivery/DeliveryChain.h"
#include "delivery/TimeSlotChoice.h"
#include "session/Session.h"

namespace {

const QString kShippingStepper = QStringLiteral("UpDown5");
const QString kDesiredStepper = QStringLiteral("UpDown6");
const QString kDesiredMonth = QStringLiteral("Edit32");
const QString kDesiredDay = QStringLiteral("Edit33");

// A stepper sits on a day (1..31) inside 0..32, so that a click either way can move it and so
// reaches its handler.
void SetStepper(Session& s, const QString& stepper, int day) { s.controls.SetPosition(stepper, day); }

int StepOf(Controls::Direction direction) { return direction == Controls::Direction::Up ? 1 : -1; }

void ShowDesiredDate(Session& s, const QDate& date) {
    s.controls.SetText(kDesiredMonth, QString::number(date.month()));
    s.controls.SetText(kDesiredDay, QString::number(date.day()));
    SetStepper(s, kDesiredStepper, date.day());
}

void SetShippingToday(Session& s) {
    s.ShippingDate = s.now();
    ShowShippingDate(s);
    SetStepper(s, kShippingStepper, s.ShippingDate.date().day());
}

// The click has moved the stepper by one; it goes back first, so that a click that changes
// nothing leaves it where it was, and a step puts it on the new day.
void OnArrow(Session& s, const QString& stepper, void (*step)(Session&, int), Controls::Direction direction) {
    s.controls.SetPosition(stepper, s.controls.UpDown(stepper).position - StepOf(direction));
    step(s, StepOf(direction));
}

}  // namespace

std::optional<QDate> DateFromFields(const QString& year, const QString& month, const QString& day) {
    const std::optional<int> y = ParseWholeNumber(year), m = ParseWholeNumber(month), d = ParseWholeNumber(day);
    if (!y || !m || !d || *y < 1 || *y > 9999) return std::nullopt;
    const QDate date(*y, *m, *d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void ShowShippingDate(Session& s) {
    const QDate date = s.ShippingDate.date();
    s.controls.SetText(QStringLiteral("Edit29"), date.toString(QStringLiteral("yyyy")));
    s.controls.SetText(QStringLiteral("Edit30"), QString::number(date.month()));
    s.controls.SetText(QStringLiteral("Edit31"), QString::number(date.day()));
}

void StartShippingDate(Session& s) {
    s.ShippingDate = s.now();
    ShowShippingDate(s);
    const int day = s.ShippingDate.date().day();
    s.controls.SetUpDown(kShippingStepper, {0, 32, day, 1, false});
    s.controls.SetUpDown(kDesiredStepper, {0, 32, day, 1, false});
}

void StepShippingDate(Session& s, int days) {
    const Controls& c = s.controls;
    const std::optional<QDate> shown =
        DateFromFields(c.Text(QStringLiteral("Edit29")), c.Text(QStringLiteral("Edit30")), c.Text(QStringLiteral("Edit31")));
    if (!shown) return ShowInputError(s.dialogs, QStringLiteral("出荷日の年・月・日が正しい日付になっていません"));
    s.ShippingDate = QDateTime(shown->addDays(days), QTime(0, 0));
    ShowShippingDate(s);
    SetStepper(s, kShippingStepper, s.ShippingDate.date().day());
}

void StepDesiredDate(Session& s, int days) {
    const Controls& c = s.controls;
    if (c.Text(kDesiredDay).isEmpty()) return;
    const std::optional<QDate> shown =
        DateFromFields(QString::number(s.now().date().year()), c.Text(kDesiredMonth), c.Text(kDesiredDay));
    if (!shown) return ShowInputError(s.dialogs, QStringLiteral("お届け希望日の月・日が今年の正しい日付になっていません"));
    ShowDesiredDate(s, shown->addDays(days));
}

void ClearDeliveryInputs(Session& s) {
    Controls& c = s.controls;
    for (const char* field :
         {"Edit19", "Edit20", "Edit21", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27", "Edit28"})
        c.SetText(QString::fromLatin1(field), {});
    ShowShippingDate(s);
    for (const char* field : {"Edit32", "Edit33", "Edit34", "Edit36"}) c.SetText(QString::fromLatin1(field), {});
    c.SetChecked(kNoTimeSlotBox, true);
    c.SetCurrentIndex(kTimeSlotList, 0);
    PreviewDeliverySlip(s);
    s.SetStatus(QStringLiteral("配送伝票の全入力欄をクリアしました"));
}

void RegisterDeliveryDateHandlers(Session& s) {
    Controls& c = s.controls;
    c.OnUpDownClick(kShippingStepper,
                    [&s](Controls::Direction d) { OnArrow(s, kShippingStepper, StepShippingDate, d); });
    c.OnUpDownClick(kDesiredStepper, [&s](Controls::Direction d) { OnArrow(s, kDesiredStepper, StepDesiredDate, d); });
    c.OnClicked(QStringLiteral("Button37"), [&s] { SetShippingToday(s); });
    c.OnClicked(QStringLiteral("Button39"), [&s] { ShowDesiredDate(s, s.now().date().addDays(1)); });
    c.OnClicked(QStringLiteral("Button40"), [&s] {
        s.controls.SetText(kDesiredMonth, {});
        s.controls.SetText(kDesiredDay, {});
    });
    c.OnClicked(QStringLiteral("Button41"), [&s] { ClearDeliveryInputs(s); });
}
