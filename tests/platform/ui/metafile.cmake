rv350_add_test(platform_ui_metafile_tests QT SOURCES MetafileTest.cpp DEPS platform_ui)
