# Texts condensed into boxes too narrow for them.
rv350_add_test(platform_ui_tests QT
  SOURCES TextFitTest.cpp
  DEPS platform_ui)
