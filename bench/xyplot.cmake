rv350_add_bench(bench_xyplot SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xyplot.cpp
                DEPS controls_instrument platform_ui Qt6::Widgets)
