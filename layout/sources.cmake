target_sources(tobaro_core PRIVATE
  layout/DeliveryElement.h
  layout/DeliveryKeys.cpp layout/DeliveryKeys.h
  layout/LayoutKeys.h
  layout/LayoutState.h
  layout/LayoutSyntax.cpp layout/LayoutSyntax.h
  layout/LayoutWriter.cpp layout/LayoutWriter.h
  layout/PaperList.cpp layout/PaperList.h
  layout/ReceiptElement.h
  layout/ReceiptKeys.cpp layout/ReceiptKeys.h
  layout/TimeSlots.cpp layout/TimeSlots.h
)
