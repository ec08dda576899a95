# The parse is compiled into the target itself so that libFuzzer sees its coverage.
rv350_add_fuzz(parse_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_parse_frame.cpp ${PROJECT_SOURCE_DIR}/src/link/Lcmd.cpp
  DEPS platform_core)
