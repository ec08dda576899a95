rv350_add_test(platform_ui_tests QT
  SOURCES ClassesTest.cpp FormLoaderTest.cpp ControlsTest.cpp FormsTest.cpp StdCtrlsTest.cpp PageControlTest.cpp
          DialogsTest.cpp forms_test.qrc
  DEPS platform_ui Qt6::Test)
set_target_properties(platform_ui_tests PROPERTIES AUTORCC ON)
rv350_use_comma_locale(platform_ui_tests)
