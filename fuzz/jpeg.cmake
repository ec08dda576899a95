rv350_add_fuzz(fuzz_jpeg SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_jpeg.cpp DEPS platform_ui)
rv350_add_fuzz(fuzz_bmp SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp DEPS platform_ui)
