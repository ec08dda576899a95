# The main window's USB device handlers, and the USB link end to end against the simulated unit
# behind a fake HID device.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainHidTest.cpp
  DEPS ui link rv350sim_lib platform_ui platform_core)
add_dependencies(ui_fmain_tests rv350hid)
target_include_directories(ui_fmain_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
target_compile_definitions(ui_fmain_tests PRIVATE RV350_HID_LIBRARY="$<TARGET_FILE:rv350hid>")
