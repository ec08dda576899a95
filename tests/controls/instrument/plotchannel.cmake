# The plot's point stores, channels and their drawing, and plot objects in descriptions.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotDataStoreTest.cpp iPlotChannelTest.cpp iPlotInputTest.cpp
          iPlotStripChartTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
