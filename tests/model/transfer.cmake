rv350_add_test(model_tests
  SOURCES LtransferTest.cpp
  DEPS model)
