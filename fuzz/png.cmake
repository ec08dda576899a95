# The decoder's own source is built into the target so the sanitizers and coverage see it.
rv350_add_fuzz(fuzz_png
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_png.cpp ${PROJECT_SOURCE_DIR}/src/platform/ui/PngCodec.cpp
  DEPS Qt6::Gui ZLIB::ZLIB)
target_include_directories(fuzz_png PRIVATE ${PROJECT_SOURCE_DIR}/src)
