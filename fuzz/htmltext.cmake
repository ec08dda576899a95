rv350_add_fuzz(fuzz_htmltext
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_htmltext.cpp
  DEPS controls_gdiplus)
