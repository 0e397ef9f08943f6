#include "delivery/TimeSlotChoice.h"

#include "base/Controls.h"
#include "session/Session.h"

std::optional<TimeSlot> ChosenTimeSlot(const Controls& c) {
    const int index = c.CurrentIndex(kTimeSlotList);
    if (index < 1 || index > int(TimeSlots().size())) return std::nullopt;
    return TimeSlots()[index - 1];
}

void RegisterTimeSlotHandlers(Session& s) {
    Controls& c = s.controls;
    c.SetItems(kTimeSlotList, TimeSlotChoices());
    c.SetCurrentIndex(kTimeSlotList, 0);
    c.OnActivated(kTimeSlotList, [&c] { c.SetChecked(kNoTimeSlotBox, !ChosenTimeSlot(c)); });
    c.OnToggled(kNoTimeSlotBox, [&c] {
        if (c.Checked(kNoTimeSlotBox)) c.SetCurrentIndex(kTimeSlotList, 0);
    });
}
