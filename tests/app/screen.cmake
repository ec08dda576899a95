# What the main window shows against a whole repaint of it, in the program started as main()
# starts it: after start-up, a change of language, a label's new text; and a click on a disabled
# page that must open nothing.
rv350_add_test(app_tests QT
  SOURCES ProgramScreenTest.cpp
  DEPS app_startup ui link rv350sim_lib platform_ui platform_core Qt6::Test)
target_include_directories(app_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
