rv350_add_bench(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp
                DEPS app_startup ui platform_ui platform_core Qt6::Widgets)
