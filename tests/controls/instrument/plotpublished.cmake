# The plot objects' published settings: their tables, settings files and what they draw.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotPublishedTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
