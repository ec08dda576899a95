# The developers' reverb window, the main window's items that open the dialogs, and the reverb
# window's DSP writes end to end against the simulated unit.
rv350_add_test(ui_dialogs_tests QT
  SOURCES dialogs/FrvbTest.cpp dialogs/FrvbUnitTest.cpp
  DEPS ui link model controls_gdiplus controls_framed rv350sim_lib platform_ui platform_core
       Qt6::Test)
target_include_directories(ui_dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dialogs
                           ${CMAKE_CURRENT_LIST_DIR}/transfers)
