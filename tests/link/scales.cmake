rv350_add_test(link_scales_tests
  SOURCES LscalesTest.cpp LtablesTest.cpp
  DEPS link)
