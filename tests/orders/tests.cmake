target_sources(core_tests PRIVATE
  orders/ListMappingTest.cpp
  orders/OrderRowsTest.cpp
  orders/ShopOrdersTest.cpp
)
