target_sources(tobaro_core PRIVATE
  layout/DeliveryElement.h
  layout/LayoutState.h
  layout/ReceiptElement.h
)
