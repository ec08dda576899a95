rv350_add_fuzz(fuzz_opc_scale
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_opc_scale.cpp
  DEPS controls_instrument platform_ui)
