# Texts condensed into boxes too narrow for them, and where wrapped texts break.
rv350_add_test(platform_ui_tests QT
  SOURCES TextFitTest.cpp TextWrapTest.cpp
  DEPS platform_ui)
