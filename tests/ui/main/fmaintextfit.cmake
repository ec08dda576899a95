# Every text of the main window fits its control, on every page and in both languages.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainTextFitTest.cpp
  DEPS ui platform_ui platform_core)
