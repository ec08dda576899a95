rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotTextTest.cpp iPlotAxisTest.cpp iPlotManagersTest.cpp iPlotComponentTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
