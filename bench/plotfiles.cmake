rv350_add_bench(bench_plotfiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_plotfiles.cpp
                DEPS controls_instrument platform_ui)
