rv350_add_test(model_tests
  SOURCES LunitcontrolTest.cpp LpresetTest.cpp LfilesTest.cpp LeffectsTest.cpp
  DEPS model)
