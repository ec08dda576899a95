# UTF-8 reading and writing of single characters.
rv350_add_test(platform_core_tests
  SOURCES Utf8Test.cpp
  DEPS platform_core)
