target_sources(tobaro_core PRIVATE
  orders/AmazonOrders.cpp
  orders/B2Orders.cpp
  orders/ListMapping.cpp orders/ListMapping.h
  orders/ListReaders.cpp orders/ListReaders.h
  orders/MappedOrders.cpp
  orders/NextEngineOrders.cpp
  orders/OrderFixUps.cpp orders/OrderFixUps.h
  orders/OrderLists.cpp orders/OrderLists.h
  orders/RepeatedOrders.cpp orders/RepeatedOrders.h
  orders/SagawaOrders.cpp
  orders/ShopifyOrders.cpp
  orders/YupackOrders.cpp
)
