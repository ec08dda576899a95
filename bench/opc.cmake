rv350_add_bench(bench_opc_editor SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_opc_editor.cpp
                DEPS controls_instrument platform_ui Qt6::Widgets)
