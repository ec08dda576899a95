rv350_add_test(controls_gdiplus_tests QT
  SOURCES AdvTrackBarTest.cpp CurvyControlsTest.cpp FrontPanelShot.cpp
  DEPS controls_gdiplus controls_framed platform_ui Qt6::Test)
