rv350_add_bench(bench_gdiplus SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gdiplus.cpp DEPS controls_gdiplus)
