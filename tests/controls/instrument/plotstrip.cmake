# The strip chart's drawing styles, probed in offscreen paints.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotChannelStylesTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
