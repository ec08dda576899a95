# The main window from the model: the full refresh, the languages on every caption, the page
# buttons and the menu commands.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainRefreshTest.cpp FmainRefreshTrackAccess.cpp
  DEPS ui platform_ui platform_core)
