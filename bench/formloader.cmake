rv350_add_bench(bench_formloader SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_formloader.cpp
                DEPS platform_ui Qt6::Widgets)
