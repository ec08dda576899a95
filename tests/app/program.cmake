# The program started as main() starts it, against the simulated unit over TCP: every editing
# control driven by mouse and keys, what each page shows, and the band panels after the paths
# that refill them. ProgramFixture.h is the shared start-up fixture for such suites.
rv350_add_test(app_tests QT
  SOURCES ProgramTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# Every control the main window's description binds to an editing handler, driven in the
# program as a user would: the frame the unit receives and the display that changes.
rv350_add_test(app_tests QT
  SOURCES ProgramControlsTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# The unit falls silent during a transfer, or is slow to take a working status: the program on
# the test's own clock.
rv350_add_test(app_tests QT
  SOURCES ProgramSilenceTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# A press held on the main window when a modal window comes up ends there: nothing steps on or
# reaches the unit afterwards.
rv350_add_test(app_tests QT
  SOURCES ProgramPressTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# The program lets go of the unit and finds it again, over TCP and a pseudo-terminal: every
# log-out reaches the unit, and one Scan reconnects after a lost link.
rv350_add_test(app_tests QT
  SOURCES ProgramConnectTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# The File menu's preset files: a round trip's key shift on the unit and the screen, and the
# file dialog in the interface's language.
rv350_add_test(app_tests QT
  SOURCES ProgramFilesTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# While any modal window of the program is up, the main window takes no input: its menu bar, the
# menu keys and its page buttons do nothing and nothing reaches the unit.
rv350_add_test(app_tests QT
  SOURCES ProgramModalTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
# The unit's USB device in a fake device tree beside the TCP link: a read error's box, once per
# run of errors.
rv350_add_test(app_tests QT
  SOURCES ProgramHidTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
add_dependencies(app_tests rv350hid)
target_compile_definitions(app_tests PRIVATE RV350_HID_LIBRARY="$<TARGET_FILE:rv350hid>")
