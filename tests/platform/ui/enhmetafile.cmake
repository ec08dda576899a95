rv350_add_test(platform_ui_tests QT SOURCES EnhMetafileTest.cpp DEPS platform_ui)
