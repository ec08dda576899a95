rv350_add_test(platform_ui_tests QT
  SOURCES GraphicsTest.cpp CanvasTest.cpp CanvasTextTest.cpp CanvasDecorTest.cpp
          ImagingTest.cpp ImageCodecsTest.cpp
  DEPS platform_ui ZLIB::ZLIB)
