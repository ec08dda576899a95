# librv350hid.so: the program's HID access library on hidraw and sysfs, loaded by name at run
# time. It lands next to the program, where the loader looks first; tests name it by its full
# path. The descriptor parser is also a static library so tests and the fuzz target reach it
# directly.
add_library(rv350hid_descriptor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hid/HidDescriptor.cpp)
target_include_directories(rv350hid_descriptor PUBLIC ${PROJECT_SOURCE_DIR}/src)
set_target_properties(rv350hid_descriptor PROPERTIES POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(rv350hid SHARED
  ${CMAKE_CURRENT_LIST_DIR}/hid/HidLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hid/HidSysfs.cpp)
target_link_libraries(rv350hid PRIVATE rv350hid_descriptor)
target_include_directories(rv350hid PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(rv350hid PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/app)
# A missing symbol must fail the build, not the first dlopen; clang's sanitizer runtimes are
# linked only into programs, so fuzz builds leave those symbols to the loading program.
if(NOT RV350_BUILD_FUZZ)
  target_link_options(rv350hid PRIVATE -Wl,--no-undefined)
endif()
add_dependencies(platform_io rv350hid)
