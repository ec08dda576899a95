# The HID device controller as a window-description component, over a fake device tree.
rv350_add_test(ui_fmain_tests QT
  SOURCES HidCtlComponentTest.cpp
  DEPS ui link platform_ui platform_core)
add_dependencies(ui_fmain_tests rv350hid)
target_include_directories(ui_fmain_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
target_compile_definitions(ui_fmain_tests PRIVATE RV350_HID_LIBRARY="$<TARGET_FILE:rv350hid>")
