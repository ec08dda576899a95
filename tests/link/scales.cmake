rv350_add_test(link_tests
  SOURCES LscalesTest.cpp LtablesTest.cpp
  DEPS link)
