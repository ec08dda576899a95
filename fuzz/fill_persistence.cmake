rv350_add_fuzz(fuzz_fill_persistence
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_fill_persistence.cpp
  DEPS controls_gdiplus Qt6::Gui)
