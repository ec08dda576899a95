# The plot's data cursor: its pointers, hint box, snapping and value lookup.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotDataCursorTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
