rv350_add_bench(bench_fmain SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_fmain.cpp
                DEPS ui platform_ui platform_core Qt6::Widgets)
