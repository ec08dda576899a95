# The error log of faults the program survives.
rv350_add_test(platform_core_tests
  SOURCES ErrorLogTest.cpp
  DEPS platform_core)
