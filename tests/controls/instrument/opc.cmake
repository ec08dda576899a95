# The stand-in OPC client library, built twice: whole, and without GroupSetUpdateRate.
foreach(variant whole norate)
  add_library(fake_iopc2_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/FakeOPCLibrary.cpp)
  target_include_directories(fake_iopc2_${variant} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(fake_iopc2_${variant} PROPERTIES CXX_VISIBILITY_PRESET hidden
    OUTPUT_NAME iOPC2_${variant})
endforeach()
target_compile_definitions(fake_iopc2_norate PRIVATE FAKE_OPC_WITHOUT_GROUP_RATE)

rv350_add_test(controls_instrument_tests QT
  SOURCES iOPCLibraryTest.cpp iOPCItemTest.cpp iOPCManagerTest.cpp iPlotChannelOPCTest.cpp
  DEPS controls_instrument platform_ui Qt6::Test)
add_dependencies(controls_instrument_tests fake_iopc2_whole fake_iopc2_norate)
target_compile_definitions(controls_instrument_tests PRIVATE
  FAKE_OPC_LIBRARY="$<TARGET_FILE:fake_iopc2_whole>"
  FAKE_OPC_LIBRARY_NORATE="$<TARGET_FILE:fake_iopc2_norate>")
