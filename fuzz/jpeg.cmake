# The decoders' own sources are built into the targets so the sanitizers and coverage see them.
rv350_add_fuzz(fuzz_jpeg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_jpeg.cpp ${PROJECT_SOURCE_DIR}/src/platform/ui/JpegCodec.cpp
  DEPS Qt6::Gui JPEG::JPEG)
target_include_directories(fuzz_jpeg PRIVATE ${PROJECT_SOURCE_DIR}/src)
rv350_add_fuzz(fuzz_bmp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp ${PROJECT_SOURCE_DIR}/src/platform/ui/BmpCodec.cpp
  DEPS Qt6::Gui)
target_include_directories(fuzz_bmp PRIVATE ${PROJECT_SOURCE_DIR}/src)
