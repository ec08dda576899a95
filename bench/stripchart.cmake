rv350_add_bench(bench_stripchart SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_stripchart.cpp
                DEPS controls_instrument platform_ui Qt6::Widgets)
