# The level-side editors through the loaded main window, and their display texts.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainLevelEditTest.cpp
  DEPS ui link model platform_ui platform_core)
rv350_add_test(ui_fmain_leveltexts_tests
  SOURCES FmainLevelTextsTest.cpp
  DEPS ui)
target_include_directories(ui_fmain_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
