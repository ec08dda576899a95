rv350_add_bench(bench_framed SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_framed.cpp
  DEPS controls_framed platform_ui Qt6::Widgets)
