rv350_add_bench(bench_instrument SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_instrument.cpp
                DEPS Qt6::Widgets controls_instrument platform_ui)
