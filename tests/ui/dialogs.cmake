# The effect, confirmation, developer and documentation windows through their own controls.
rv350_add_test(ui_dialogs_tests QT
  SOURCES dialogs/FeffectDialogsTest.cpp dialogs/FmessageDialogsTest.cpp
          dialogs/FdeveloperDialogsTest.cpp dialogs/FdocumentTest.cpp dialogs/DialogShots.cpp
  DEPS ui controls_gdiplus controls_framed platform_ui platform_core)
target_include_directories(ui_dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dialogs)
