target_sources(tobaro_core PRIVATE
  orders/AmazonOrders.cpp
  orders/B2Orders.cpp
  orders/ListMapping.cpp orders/ListMapping.h
  orders/MappedOrders.cpp
  orders/NextEngineOrders.cpp
  orders/OrderFixUps.cpp orders/OrderFixUps.h
  orders/OrderRows.cpp orders/OrderRows.h
  orders/RepeatedOrders.cpp orders/RepeatedOrders.h
  orders/SagawaOrders.cpp
  orders/ShopOrders.cpp orders/ShopOrders.h
  orders/ShopifyOrders.cpp
  orders/YupackOrders.cpp
)
