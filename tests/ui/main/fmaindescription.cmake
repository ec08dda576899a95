# The main window's description read as text: census, handler bindings and the names the
# Tag-driven handlers build. Needs none of the control classes, only the compiled-in text.
rv350_add_test(ui_fmain_description_tests
  SOURCES FmainDescriptionTest.cpp
  DEPS model platform_ui)
