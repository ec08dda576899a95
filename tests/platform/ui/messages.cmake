rv350_add_test(platform_ui_tests QT
  SOURCES FormMessagesTest.cpp QtTimersTest.cpp
  DEPS platform_ui Qt6::Test)
