target_sources(tobaro_core PRIVATE
  layout/DeliveryElement.h
  layout/LayoutState.h
  layout/LayoutSyntax.cpp layout/LayoutSyntax.h
  layout/ReceiptElement.h
)
