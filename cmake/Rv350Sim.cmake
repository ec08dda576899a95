# The simulated unit as a library: the tests drive the program against it, and the frame
# assembler's fuzz target feeds it the same bytes. Declared once, by whichever needs it first.
if(NOT TARGET rv350sim_lib)
  add_library(rv350sim_lib ${RV350_LAYER_TYPE}
    ${PROJECT_SOURCE_DIR}/tests/sim/SimUnit.cpp
    ${PROJECT_SOURCE_DIR}/tests/sim/SimTransports.cpp)
  target_include_directories(rv350sim_lib PUBLIC ${PROJECT_SOURCE_DIR}/tests/sim)
  target_link_libraries(rv350sim_lib PUBLIC link model Threads::Threads)
  rv350_precompile(rv350sim_lib REUSE_FROM rv350_std_pch)
endif()
