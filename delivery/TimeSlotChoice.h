#pragma once

#include "layout/TimeSlots.h"

#include <QString>

#include <optional>

class Controls;
struct Session;

// The delivery page's time slot: the list "時間帯" beside the box "指定なし". The two agree: a slot
// chosen clears the box, "指定なし" chosen or the box checked puts the list back to "指定なし". The
// box cleared with the list at "指定なし" is a slot written on the paper by hand.
inline const QString kTimeSlotList = QStringLiteral("ComboBox6");
inline const QString kNoTimeSlotBox = QStringLiteral("CheckBox4");

// The slot chosen in the list; nothing for "指定なし".
std::optional<TimeSlot> ChosenTimeSlot(const Controls& controls);

// Fills the list and keeps it and the box in agreement.
void RegisterTimeSlotHandlers(Session& session);
