rv350_add_bench(bench_eqedit SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_eqedit.cpp
                DEPS Qt6::Widgets ui link platform_ui platform_core)
