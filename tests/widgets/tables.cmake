# The band tables and the level meter, on a shown form.
rv350_add_test(widgets_tests QT
  SOURCES LProgressBarTest.cpp MyPEQGainTest.cpp MyPEQHpLpTest.cpp
  DEPS widgets controls_framed platform_ui Qt6::Test)
