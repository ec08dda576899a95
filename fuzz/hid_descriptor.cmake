# The HID report-descriptor parser, built from its source so it carries the fuzzer's
# instrumentation.
rv350_add_fuzz(hid_descriptor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hid_descriptor.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/io/hid/HidDescriptor.cpp)
target_include_directories(hid_descriptor PRIVATE ${PROJECT_SOURCE_DIR}/src)
