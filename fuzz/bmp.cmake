# The decoder's own source is built into the target so the sanitizers and coverage see it.
rv350_add_fuzz(fuzz_bmp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp ${PROJECT_SOURCE_DIR}/src/platform/ui/BmpCodec.cpp
  DEPS Qt6::Gui)
target_include_directories(fuzz_bmp PRIVATE ${PROJECT_SOURCE_DIR}/src)
