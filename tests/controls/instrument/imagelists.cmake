# The plot's picture lists and the labels that draw from them.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotImageListsTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
