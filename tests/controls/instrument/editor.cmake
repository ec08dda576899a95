rv350_add_test(controls_instrument_tests QT
  SOURCES iCommonDialogsTest.cpp iEditorBasicComponentsTest.cpp iValueConverterEditTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
