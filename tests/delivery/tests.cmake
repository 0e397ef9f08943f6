target_sources(core_tests PRIVATE
  delivery/DeliveryChainTest.cpp
  delivery/DeliveryDatesTest.cpp
)
