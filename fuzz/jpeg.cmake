# The decoder's own source is built into the target so the sanitizers and coverage see it.
rv350_add_fuzz(fuzz_jpeg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_jpeg.cpp ${PROJECT_SOURCE_DIR}/src/platform/ui/JpegCodec.cpp
  DEPS Qt6::Gui JPEG::JPEG)
target_include_directories(fuzz_jpeg PRIVATE ${PROJECT_SOURCE_DIR}/src)
