# The plot's input as a user gives it (through its window) and the axes' tracking, zoom and
# scroll.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotInputWindowTest.cpp iPlotAxisTrackingTest.cpp iPlotEventsTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
