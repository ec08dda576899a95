rv350_add_test(controls_framed_tests QT
  SOURCES RzCmboBxTest.cpp RzEditTest.cpp RzSpnEdtTest.cpp RzLabelTest.cpp RzRegisterEditsTest.cpp
  DEPS controls_framed Qt6::Test)
