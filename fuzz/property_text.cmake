rv350_add_fuzz(fuzz_property_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_property_text.cpp
  DEPS controls_instrument platform_ui Qt6::Widgets)
