rv350_add_bench(bench_tables SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tables.cpp
  DEPS widgets controls_framed platform_ui Qt6::Widgets)
