rv350_add_test(controls_gdiplus_gdip_tests QT
  SOURCES AdvGDIPTest.cpp GDIPictureTest.cpp GDIPFillTest.cpp GDIPFillStoreTest.cpp
          GDIPPictureContainerTest.cpp
  DEPS controls_gdiplus)
