# The compressor dialog: through its own controls, and opened from the main window against
# the simulated unit.
rv350_add_test(ui_dialogs_tests QT
  SOURCES dialogs/FcompTest.cpp
  DEPS ui controls_instrument controls_gdiplus controls_framed platform_ui platform_core)
target_include_directories(ui_dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dialogs)
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FcompHubTest.cpp
  DEPS ui controls_instrument link rv350sim_lib platform_ui platform_core Qt6::Network)
target_include_directories(ui_hub_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link
                           ${CMAKE_CURRENT_LIST_DIR}/hub)
