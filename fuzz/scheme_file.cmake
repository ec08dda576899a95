rv350_add_fuzz(fuzz_scheme_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_scheme_file.cpp
  DEPS controls_instrument platform_ui Qt6::Widgets)
