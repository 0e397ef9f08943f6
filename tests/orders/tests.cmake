target_sources(core_tests PRIVATE
  orders/ListMappingTest.cpp
  orders/ListReadersTest.cpp
  orders/OrderListsTest.cpp
)
