# The progress bar, office image, rich-text label, mini-HTML engine and splash screen.
rv350_add_test(controls_gdiplus_tests QT
  SOURCES HtmlTextTest.cpp HtmlGdipSurfaceTest.cpp
  DEPS controls_gdiplus platform_ui platform_core Qt6::Gui)
rv350_add_test(controls_gdiplus_tests QT
  SOURCES RtfDocumentTest.cpp rtflabelTest.cpp RichEditTest.cpp
  DEPS controls_gdiplus platform_ui platform_core Qt6::Gui)
rv350_add_test(controls_gdiplus_tests QT
  SOURCES AdvProgressBarTest.cpp
  DEPS controls_gdiplus platform_ui platform_core)
rv350_add_test(controls_gdiplus_tests QT
  SOURCES AdvOfficeImageTest.cpp
  DEPS controls_gdiplus platform_ui platform_core)
rv350_add_test(controls_gdiplus_tests QT
  SOURCES AdvSmoothSplashScreenTest.cpp
  DEPS controls_gdiplus platform_ui platform_core Qt6::Gui Qt6::Widgets)
