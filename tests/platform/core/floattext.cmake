rv350_add_test(platform_core_tests
  SOURCES FloatTextTest.cpp
  DEPS platform_core)
rv350_use_comma_locale(platform_core_tests)
