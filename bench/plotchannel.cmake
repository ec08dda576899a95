rv350_add_bench(bench_plotchannel SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_plotchannel.cpp
                DEPS controls_instrument platform_ui Qt6::Widgets)
