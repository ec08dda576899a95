# Every source under src/ and fuzz/ compiles with clang too, as the fuzz build needs: the build's
# own compiles run again with clang, syntax only (cmake/ClangSyntax.cmake). It keeps every
# processor busy, so ctest gives it all of them, and starts it first as the longest test.
find_program(RV350_CLANGXX NAMES clang++ clang++-14)
include(ProcessorCount)
ProcessorCount(rv350_processors)
if(rv350_processors LESS 1)
  set(rv350_processors 1)
endif()
add_test(NAME ClangSyntax
         COMMAND ${CMAKE_COMMAND} -DCLANGXX=${RV350_CLANGXX} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/ClangSyntax.cmake)
set_tests_properties(ClangSyntax PROPERTIES
  LABELS clang PROCESSORS ${rv350_processors} COST 100000 TIMEOUT 1800)
