rv350_add_bench(bench_fmain SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_fmain.cpp
                DEPS Qt6::Widgets ui platform_ui platform_core)
