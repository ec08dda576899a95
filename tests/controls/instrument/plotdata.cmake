# Loading and adding points all or nothing: the plot's and channels' data loads, the strip
# chart's own adds, and the editor's Load.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotDataSnapshotTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
