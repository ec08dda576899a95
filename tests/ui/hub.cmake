# The main window as the link's hub: the reply decoder and live status, the connection
# lifecycle end to end against the simulated unit, discovery, and the windows they show.
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FmainConnectTest.cpp
  DEPS ui link rv350sim_lib platform_ui platform_core Qt6::Network)
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FmainReplyTest.cpp
  DEPS ui link rv350sim_lib platform_ui platform_core)
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FnetworkTest.cpp
  DEPS ui link rv350sim_lib platform_ui platform_core Qt6::Network)
rv350_add_test(ui_hub_tests QT
  SOURCES hub/FdialogsTest.cpp
  DEPS ui controls_gdiplus platform_ui platform_core)
target_include_directories(ui_hub_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
target_include_directories(ui_hub_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
rv350_add_test(ui_hub_tests QT
  SOURCES hub/StartupHubTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core)
