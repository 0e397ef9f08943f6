target_sources(tobaro_core PRIVATE
  delivery/DeliveryChain.cpp delivery/DeliveryChain.h
  delivery/DeliveryDates.cpp delivery/DeliveryDates.h
  delivery/DeliveryHandlers.cpp delivery/DeliveryHandlers.h
  delivery/DeliveryPostcodes.cpp delivery/DeliveryPostcodes.h
  delivery/TimeSlotChoice.cpp delivery/TimeSlotChoice.h
)
