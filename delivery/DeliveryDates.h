#pragma once

#include <QDate>
#include <QString>

#include <optional>

struct Session;

// The delivery page's two dates: the shipping date (year, month, day fields, kept in
// ShippingDate when the program sets it) and the desired delivery date (month and day only).

// The date that the three texts form, or nothing when they form none (empty, not a whole
// number, outside 1..9999, or no such day).
std::optional<QDate> DateFromFields(const QString& year, const QString& month, const QString& day);

// Start-up: ShippingDate := now, its fields, and both steppers (0..32, no wrapping) on the day.
void StartShippingDate(Session& session);
// Edit29..Edit31 := "yyyy", "m", "d" of ShippingDate.
void ShowShippingDate(Session& session);

// One arrow click: one day on from the date the fields show. A date the fields do not form is
// reported and changes nothing.
void StepShippingDate(Session& session, int days);
// The same for the desired date, in the current year; nothing while its day is empty.
void StepDesiredDate(Session& session, int days);

// "全入力クリア": empties the recipient, contents, desired date, amount and quantity, shows the
// shipping date again, checks "指定なし" and previews. The shipper block stays.
void ClearDeliveryInputs(Session& session);

// The arrows, "今日", "明日", "消去" and "全入力クリア".
void RegisterDeliveryDateHandlers(Session& session);
