# Helpers shared by every folder: a layer is one library built from the sources of its folder,
# so adding a file to a layer never needs an edit here.

# rv350_add_layer(<target> [QT] [SUBDIRS dir...] DEPS <targets...> [PRIVATE_DEPS <targets...>])
# PRIVATE_DEPS are linked but their headers stay inside the layer: the platform takes the
# toolkit this way, so a layer above that includes it by accident fails to build.
function(rv350_add_layer target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SUBDIRS;PRIVATE_DEPS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(d ${ARG_SUBDIRS})
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  set(srcs)
  foreach(d ${dirs})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|qrc)$")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if(ARG_PRIVATE_DEPS)
      target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
    if(ARG_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
  else()
    # A layer with no sources yet still carries its include path and dependencies.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  # Extra targets of the folder (a shared library, a generated file) live in *.cmake fragments.
  file(GLOB parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(part ${parts})
    include(${part})
  endforeach()
endfunction()

# rv350_add_test(<name> SOURCES <files...> DEPS <targets...> [QT])
# Relative sources are taken from the folder of the fragment that calls it.
# Every suite runs with the safety variables set, so nothing leaves loopback.
function(rv350_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  set(srcs)
  foreach(f ${ARG_SOURCES})
    if(IS_ABSOLUTE ${f})
      list(APPEND srcs ${f})
    else()
      list(APPEND srcs ${CMAKE_CURRENT_LIST_DIR}/${f})
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE rv350_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # The variables reach every discovered test through `env` run in front of it: a list given as
  # the ENVIRONMENT property would keep only its first entry once discovery writes it out.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;RV350_UNIT_ADDRESS=127.0.0.1;RV350_SERIAL_PORTS=;RV350_LOOPBACK_ONLY=1;QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1;QT_FONT_DPI=96")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
