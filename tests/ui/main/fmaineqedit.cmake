# The EQ editors of the main window on the loaded description: band edits from the tables, the
# sliders and the keys reach the unit, the model, the displays and the curves.
rv350_add_test(ui_fmain_tests QT
  SOURCES FmainEqEditTest.cpp EqTestSliders.cpp
  DEPS ui link platform_ui platform_core)
