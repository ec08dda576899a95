# The main window's shell on the loaded description: start-up state, the close handshake and
# the layout for any size.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainShellTest.cpp
  DEPS ui platform_ui platform_core)
