rv350_add_fuzz(fuzz_unit_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_file.cpp DEPS model)
