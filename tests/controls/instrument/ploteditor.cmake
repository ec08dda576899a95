# The plot's run-time editor: the layout viewer and the editor window.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotLayoutViewerTest.cpp iPlotEditorTest.cpp iPlotMasterEditorTest.cpp
  iPlotEditorBindingsTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
