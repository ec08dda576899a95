# Round trips through the links against the simulated unit (built with the tests).
if(TARGET rv350sim_lib)
  rv350_add_bench(bench_links
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_links.cpp
    DEPS link rv350sim_lib)
endif()
