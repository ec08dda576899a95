rv350_add_bench(bench_linkcore SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_linkcore.cpp DEPS link platform_core)
