rv350_add_test(controls_gdiplus_tests QT
  SOURCES AdvGDIPTest.cpp GDIPictureTest.cpp GDIPFillTest.cpp GDIPFillStoreTest.cpp
          GDIPPictureContainerTest.cpp GdipControlTest.cpp
          GdipImageOpsTest.cpp
  DEPS controls_gdiplus Qt6::Test)
