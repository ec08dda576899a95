# The simulated unit: a library for tests and the program scripts/run starts.
include(Rv350Sim)

add_executable(rv350sim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(rv350sim PRIVATE rv350sim_lib)
set_target_properties(rv350sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/sim)

rv350_add_test(sim_tests
  SOURCES SimUnitTest.cpp SimTransportsTest.cpp
  DEPS rv350sim_lib)

rv350_add_test(sim_program_tests
  SOURCES SimProgramTest.cpp
  DEPS)
target_compile_definitions(sim_program_tests PRIVATE RV350SIM_PATH="$<TARGET_FILE:rv350sim>")
add_dependencies(sim_program_tests rv350sim)
