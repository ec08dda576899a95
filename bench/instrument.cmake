rv350_add_bench(bench_instrument SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_instrument.cpp
                DEPS controls_instrument platform_ui Qt6::Widgets)
