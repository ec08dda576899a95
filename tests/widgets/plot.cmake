rv350_add_test(widgets_plot_tests
  SOURCES PlotTest.cpp
  DEPS widgets link)
