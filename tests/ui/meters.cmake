# The live status end to end: the simulated unit's levels on meters a description placed.
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FmainMetersTest.cpp
  DEPS ui widgets link rv350sim_lib platform_ui platform_core)
