rv350_add_fuzz(fuzz_preset_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/preset_file.cpp DEPS model)
