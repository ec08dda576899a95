# Received bytes in arbitrary chunks through the link's frame assembler and the simulated unit.
# The simulated unit comes along whether or not the tests are built.
include(Rv350Sim)
rv350_add_fuzz(fuzz_assembler
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_assembler.cpp
          ${PROJECT_SOURCE_DIR}/src/link/LFrameAssembler.cpp
  DEPS link rv350sim_lib)
