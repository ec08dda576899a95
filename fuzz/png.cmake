rv350_add_fuzz(fuzz_png SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_png.cpp DEPS platform_ui)
