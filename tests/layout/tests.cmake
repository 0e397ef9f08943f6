target_sources(core_tests PRIVATE
  layout/DeliveryKeysTest.cpp
  layout/LayoutKeysTestSupport.h
  layout/LayoutSyntaxTest.cpp
  layout/ReceiptKeysTest.cpp
)
