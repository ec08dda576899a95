rv350_add_bench(bench_curveview SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_curveview.cpp
  DEPS widgets link platform_ui)
