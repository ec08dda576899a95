rv350_add_test(widgets_tests QT
  SOURCES LMyFFTDrawTest.cpp LMyFFTDrawPhaseTest.cpp CurvePathTest.cpp CurveFillTest.cpp
          StripPrintsTest.cpp
  DEPS widgets link platform_ui Qt6::Test)
