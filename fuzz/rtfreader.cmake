rv350_add_fuzz(fuzz_rtfreader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_rtfreader.cpp
  DEPS controls_gdiplus)
