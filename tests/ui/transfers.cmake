# The transfers end to end against the simulated unit: store and recall, factory default, the
# upload and download of all presets, the preset and unit files, and their dialogs.
rv350_add_test(ui_transfers_tests QT
  SOURCES transfers/FmainTransferTest.cpp
  DEPS ui link model rv350sim_lib platform_ui platform_core)
rv350_add_test(ui_transfers_tests QT
  SOURCES transfers/FtransferDialogsTest.cpp
  DEPS ui link model rv350sim_lib platform_ui platform_core Qt6::Test)
# A transfer the unit stops answering, over TCP and a pseudo-terminal, on the manual clock.
rv350_add_test(ui_transfers_tests QT
  SOURCES transfers/FmainTransferSilenceTest.cpp
  DEPS ui link model rv350sim_lib platform_ui platform_core)
target_include_directories(ui_transfers_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link
                           ${CMAKE_CURRENT_LIST_DIR}/hub)
