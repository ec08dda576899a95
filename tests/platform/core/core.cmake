rv350_add_test(platform_core_tests
  SOURCES ClockTimerTest.cpp EventsTest.cpp IniFilesTest.cpp CodePageTest.cpp DynLibTest.cpp
          FilesTest.cpp HeapTest.cpp MessagesTest.cpp SafeFormatTest.cpp
  DEPS platform_core)
