rv350_add_test(platform_ui_tests QT
  SOURCES ScktCompTest.cpp
  DEPS platform_ui Qt6::Network Qt6::Test)
