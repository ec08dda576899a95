rv350_add_bench(bench_canvas SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_canvas.cpp DEPS platform_ui Qt6::Widgets)
