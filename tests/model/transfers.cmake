rv350_add_test(model_transfer_tests
  SOURCES LtransferTest.cpp
  DEPS model)
