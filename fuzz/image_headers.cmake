rv350_add_fuzz(fuzz_image_headers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_image_headers.cpp
  DEPS controls_gdiplus Qt6::Gui)
