# The start-up itself: the windows made as main() makes them, the splash, the descriptions.
# ProgramFixture.h gives them main()'s command line and the close that ends the loop.
rv350_add_test(app_tests QT SOURCES StartupTest.cpp DescriptionsTest.cpp SplashStartupTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
