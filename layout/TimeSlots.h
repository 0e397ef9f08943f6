#pragma once

#include "layout/DeliveryElement.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The delivery time slots of the carriers, one list for all of them: each carrier's code or
// wording comes down to one of these, and a delivery form's slot boxes are keyed by them.

// A slot with the place of its mark on a delivery form: the layout's "[TIMESLOT-1416-X]" and
// "[TIMESLOT-1416-Y]" (the box's middle, millimetres); a form without its box leaves both 0.
struct TimeSlot {
    const char* name;  // as the page lists it: "午前中", "14-16時", ...
    int from;          // hours; 午前中 is 8 to 12
    int to;
    double DeliveryElement::* x;
    double DeliveryElement::* y;
};

// Every slot in the page's order. The page's first choice, "指定なし", is no slot.
const std::vector<TimeSlot>& TimeSlots();
inline const QString kNoTimeSlot = QStringLiteral("指定なし");

// "指定なし" and the slots' names, as the page's list shows them.
QStringList TimeSlotChoices();

// The slot a carrier's or a shop's wording names: the slots' own names, "8-12時", "14時～16時",
// "14:00-16:00", in either width. Nothing for wording that is no slot of the list ("午前10時まで").
std::optional<TimeSlot> TimeSlotNamed(const QString& text);

// Whether the form has a box for the slot's mark.
bool HasTimeSlotMark(const DeliveryElement& element, const TimeSlot& slot);
