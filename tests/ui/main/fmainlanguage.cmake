rv350_add_test(ui_fmain_tests QT
  SOURCES FmainLanguageTest.cpp
  DEPS ui platform_ui platform_core)
