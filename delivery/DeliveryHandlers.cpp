#include "delivery/DeliveryHandlers.h"

#include "delivery/DeliveryChain.h"
#include "delivery/DeliveryDates.h"
#include "delivery/TimeSlotChoice.h"

void RegisterDeliveryHandlers(Session& session) {
    RegisterDeliveryDateHandlers(session);
    RegisterDeliveryChainHandlers(session);
    RegisterTimeSlotHandlers(session);
}
