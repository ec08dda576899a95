rv350_add_fuzz(parse_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_parse_frame.cpp DEPS link platform_core)
