rv350_add_bench(bench_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp DEPS model)
