rv350_add_bench(bench_trackbar SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trackbar.cpp
  DEPS controls_gdiplus platform_ui Qt6::Widgets)
