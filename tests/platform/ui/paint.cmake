rv350_add_test(platform_ui_tests QT SOURCES PaintPathTest.cpp DEPS platform_ui Qt6::Test)
