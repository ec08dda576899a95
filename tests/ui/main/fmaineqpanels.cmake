# The EQ pages' cut filters, scene mode and page buttons through the loaded main window: the
# frames that reach the unit, the model, the texts and the curves.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainCutFiltersTest.cpp FmainSceneTest.cpp FmainEqButtonsTest.cpp
  DEPS ui link model platform_ui platform_core Qt6::Test)
target_include_directories(ui_fmain_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
