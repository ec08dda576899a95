rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotButtonTest.cpp iPlotLegendTest.cpp iPlotToolBarTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
