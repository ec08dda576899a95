rv350_add_fuzz(fuzz_formloader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_formloader.cpp
  DEPS platform_ui Qt6::Widgets)
