rv350_add_test(link_core_tests
  SOURCES LcmdTest.cpp
  DEPS link platform_core)
