# One running copy per key, in-process and across two programs. The cross-process case runs a
# second time under a real X server when xvfb-run is there, where restoring a minimised window
# is the window manager-free X11 path.
add_executable(rv350_single_instance_helper ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceHelper.cpp)
target_link_libraries(rv350_single_instance_helper PRIVATE platform_ui Qt6::Widgets)
rv350_add_test(platform_ui_singleinstance_tests QT
  SOURCES SingleInstanceTest.cpp
  DEPS platform_ui)
add_dependencies(platform_ui_singleinstance_tests rv350_single_instance_helper)
target_compile_definitions(platform_ui_singleinstance_tests PRIVATE
  RV350_SINGLE_INSTANCE_HELPER="$<TARGET_FILE:rv350_single_instance_helper>")
find_program(RV350_XVFB_RUN xvfb-run)
if(RV350_XVFB_RUN)
  add_test(NAME platform_ui_singleinstance_xvfb
    COMMAND ${RV350_XVFB_RUN} -a $<TARGET_FILE:platform_ui_singleinstance_tests>
            --gtest_filter=SingleInstance.AcrossProcesses*)
  set_tests_properties(platform_ui_singleinstance_xvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;RV350_UNIT_ADDRESS=127.0.0.1;RV350_SERIAL_PORTS=;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endif()
