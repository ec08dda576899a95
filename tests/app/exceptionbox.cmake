# Its own program: the application object must create the toolkit application itself.
rv350_add_test(app_exception_tests SOURCES ExceptionBoxTest.cpp DEPS platform_ui platform_core)
