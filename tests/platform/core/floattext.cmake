rv350_add_test(platform_core_floattext_tests
  SOURCES FloatTextTest.cpp
  DEPS platform_core)
