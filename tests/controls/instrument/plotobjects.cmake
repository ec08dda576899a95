# The plot's limits, tables and annotations, drawn and driven in a shown window.
rv350_add_test(controls_instrument_plotobjects_tests QT
  SOURCES iPlotLimitTest.cpp iPlotTableTest.cpp iPlotAnnotationTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
