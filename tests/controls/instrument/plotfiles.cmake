# The plot's files: translation table, settings, data and logs of the plot and its channels.
rv350_add_test(controls_instrument_tests QT
  SOURCES iPlotTranslationTest.cpp iPlotFilesTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
rv350_use_comma_locale(controls_instrument_tests)
