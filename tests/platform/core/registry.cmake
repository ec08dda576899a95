rv350_add_test(platform_core_tests
  SOURCES RegistryTest.cpp
  DEPS platform_core)
