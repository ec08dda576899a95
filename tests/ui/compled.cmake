# The compressor LEDs of the main window, driven by the reply decoder.
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FmainCompLedTest.cpp
  DEPS ui controls_instrument link rv350sim_lib platform_ui platform_core)
target_include_directories(ui_hub_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
