# The HID access library, its binding by name and the HID controller.
set(_hid_lib "$<TARGET_FILE:rv350hid>")

rv350_add_test(link_hid_descriptor_tests
  SOURCES HidDescriptorTest.cpp
  DEPS rv350hid_descriptor)

# Two stand-ins for the library, each lacking one name the bindings need.
add_library(rv350hid_stub_missing_hid SHARED ${CMAKE_CURRENT_LIST_DIR}/HidStubLibrary.cpp)
target_compile_definitions(rv350hid_stub_missing_hid PRIVATE RV350_STUB_MISSING_HID)
add_library(rv350hid_stub_missing_setup SHARED ${CMAKE_CURRENT_LIST_DIR}/HidStubLibrary.cpp)
target_compile_definitions(rv350hid_stub_missing_setup PRIVATE RV350_STUB_MISSING_SETUP)
foreach(_stub rv350hid_stub_missing_hid rv350hid_stub_missing_setup)
  target_include_directories(${_stub} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${_stub} PROPERTIES CXX_VISIBILITY_PRESET hidden)
endforeach()

rv350_add_test(link_tests
  SOURCES ModuleLoaderTest.cpp HidBindingTest.cpp HidLibraryTest.cpp JvHidControllerTest.cpp
          HidWatchTest.cpp
  DEPS link)
add_dependencies(link_tests rv350hid rv350hid_stub_missing_hid rv350hid_stub_missing_setup)
target_compile_definitions(link_tests PRIVATE
  RV350_HID_LIBRARY="${_hid_lib}"
  RV350_HID_STUB_MISSING_HID="$<TARGET_FILE:rv350hid_stub_missing_hid>"
  RV350_HID_STUB_MISSING_SETUP="$<TARGET_FILE:rv350hid_stub_missing_setup>")
