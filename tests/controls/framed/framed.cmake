rv350_add_test(controls_framed_tests QT
  SOURCES RzCommonTest.cpp RzGrafxTest.cpp RzFrameControllerTest.cpp RzRegIniFileTest.cpp
          RzPanelTest.cpp RzBmpBtnTest.cpp RzButtonTest.cpp VrButtonsTest.cpp RzShapeBtnTest.cpp
          RzBlinkingTest.cpp FramedFormTest.cpp
  DEPS controls_framed platform_ui Qt6::Test)
rv350_use_comma_locale(controls_framed_tests)
