target_sources(core_tests PRIVATE
  layout/DeliveryKeysTest.cpp
  layout/LayoutKeysTestSupport.h
  layout/LayoutSyntaxTest.cpp
  layout/LayoutWriterTest.cpp
  layout/PaperListTest.cpp
  layout/ReceiptKeysTest.cpp
)
