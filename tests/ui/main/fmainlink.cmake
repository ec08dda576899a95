rv350_add_test(ui_fmain_tests QT
  SOURCES FmainLinkTest.cpp
  DEPS ui link platform_ui platform_core)
