rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotPrintTest.cpp iPlotPreviewTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
rv350_use_comma_locale(controls_instrument_tests)
