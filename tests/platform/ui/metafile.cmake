rv350_add_test(platform_ui_tests QT SOURCES MetafileTest.cpp DEPS platform_ui)
