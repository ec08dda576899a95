# The plot's limits, tables and annotations, drawn and driven in a shown window; and every
# kind of object added and removed through the plot's calls, its managers and its editor.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotLimitTest.cpp iPlotTableTest.cpp iPlotAnnotationTest.cpp iPlotObjectListsTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
