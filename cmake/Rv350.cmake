# Helpers shared by every folder: a layer is one library built from the sources of its folder,
# so adding a file to a layer never needs an edit here.

# Shared, a layer is linked once and every test program, benchmark and fuzz target loads it;
# static, each of them would copy and relink every layer below what it tests.
if(RV350_SHARED_LAYERS)
  set(RV350_LAYER_TYPE SHARED)
else()
  set(RV350_LAYER_TYPE STATIC)
endif()

# Precompiled headers: most of a source's compile time is the standard library's, the toolkit's
# and the test framework's headers, parsed again for every source. Each kind of target reads one
# precompiled set made once; OFF builds every source from its own includes alone, which shows an
# include a file forgot.
option(RV350_PRECOMPILED_HEADERS "Precompile the standard, toolkit and test framework headers" ON)
if(RV350_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # A precompiled set is only read by a compile with the same code model: every source, in a
  # program as in a library, is position-independent (the toolkit asks it of its users anyway).
  add_compile_options(-fPIC)
  # ccache caches a compile that reads a precompiled set only when it may overlook the set's
  # macros and timestamps; otherwise every such compile would run uncached.
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
      set(CMAKE_${lang}_COMPILER_LAUNCHER
          env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()
set(RV350_PCH_STD
  <algorithm> <array> <atomic> <charconv> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <map> <memory> <mutex> <optional> <span> <stdexcept> <string> <utility> <vector>)
set(RV350_PCH_QT
  <QApplication> <QCoreApplication> <QFont> <QFontMetrics> <QImage> <QPainter> <QPixmap>
  <QPointer> <QString> <QTimer> <QWidget>)
set(RV350_PCH_TEST <gtest/gtest.h> <filesystem> <fstream> <thread> <chrono>)

# The standard library's set, for every target without a set of its own. It is made by a target
# of its own because a set is refused where any macro it was made with is missing: a layer's
# <layer>_EXPORTS would keep the others from reading it.
if(RV350_PRECOMPILED_HEADERS)
  add_library(rv350_std_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_precompile_headers(rv350_std_pch PRIVATE ${RV350_PCH_STD})
endif()

# rv350_precompile(<target> [REUSE_FROM <donor>] [HEADERS <headers...>])
# A donor and the targets that reuse its set must compile with the same flags; GCC refuses a
# set made with other flags (-Winvalid-pch says so) and reads the headers as text instead.
function(rv350_precompile target)
  cmake_parse_arguments(ARG "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT RV350_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# A suite's own code is a few calls and checks per test, while the code it tests keeps the build's
# optimisation in its layer: compiled lightly, a test source builds in two thirds of the time.
# The precompiled sets the suites read are made with the same level, or GCC would refuse them.
set(RV350_TEST_OPTIMIZATION "-Og" CACHE STRING "Optimisation of the test programs' own sources")
set(RV350_UNITY_TESTS 8 CACHE STRING "Sources of a test program compiled as one (0 compiles each alone)")
function(rv350_test_flags target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND RV350_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE ${RV350_TEST_OPTIMIZATION})
  endif()
endfunction()

# A layer's sources are compiled in batches (RV350_UNITY_LAYERS) that parse the headers they share
# once; 0 compiles each source on its own. RV350_UNITY_ALONE (src/CMakeLists.txt) keeps out of the
# batches the sources whose file-local helpers share a name with a neighbour's, so that no call
# can find another file's helper.
set(RV350_UNITY_LAYERS 8 CACHE STRING "Sources of a layer compiled as one (0 compiles each alone)")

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
    add_library(${target} ${RV350_LAYER_TYPE} ${srcs})
    # A layer's calls to its own functions are bound when it is linked, not looked up by name
    # in every library at each start (two thirds of a layer's symbols are its own), and they
    # skip the lazy-binding stub at run time. Data keeps one copy across layers.
    if(RV350_SHARED_LAYERS)
      target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
    endif()
    if(RV350_UNITY_LAYERS)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RV350_UNITY_LAYERS})
      set(alone ${RV350_UNITY_ALONE})
      list(TRANSFORM alone PREPEND ${PROJECT_SOURCE_DIR}/src/)
      list(FILTER alone INCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/")
      if(alone)
        set_source_files_properties(${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if(ARG_PRIVATE_DEPS)
      target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
    if(ARG_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
    # A layer built on the toolkit's widgets has its toolkit headers precompiled too.
    if(ARG_QT AND "Qt6::Widgets" IN_LIST ARG_PRIVATE_DEPS)
      rv350_precompile(${target} HEADERS ${RV350_PCH_STD} ${RV350_PCH_QT})
    else()
      rv350_precompile(${target} REUSE_FROM rv350_std_pch)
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
# Fragments that name the same program add their suites to it: the suites of one layer share a
# program, linked and discovered once, while each piece of work keeps a fragment of its own.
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
  if(TARGET ${name})
    get_target_property(qt ${name} RV350_QT_TEST)
    if((qt AND NOT ARG_QT) OR (ARG_QT AND NOT qt))
      message(FATAL_ERROR "${name}: every fragment of a test program must agree on QT")
    endif()
    target_sources(${name} PRIVATE ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RV350_QT_TEST "${ARG_QT}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  rv350_test_flags(${name})
  if(RV350_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RV350_UNITY_TESTS})
    # A batch includes its sources, so GCC takes a suite's fixture in an unnamed namespace for one
    # declared in a header and warns at every test of it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE rv350_qt_test_main)
    rv350_precompile(${name} REUSE_FROM rv350_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    rv350_precompile(${name} REUSE_FROM rv350_test_pch)
  endif()
  # The variables reach every discovered test through `env` run in front of it: a list given as
  # the ENVIRONMENT property would keep only its first entry once discovery writes it out.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;RV350_UNIT_ADDRESS=127.0.0.1;RV350_SERIAL_PORTS=;RV350_LOOPBACK_ONLY=1;QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1;QT_FONT_DPI=96")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
