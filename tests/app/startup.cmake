rv350_add_test(app_tests QT SOURCES StartupTest.cpp DescriptionsTest.cpp SplashStartupTest.cpp DEPS app_startup Qt6::Test)
