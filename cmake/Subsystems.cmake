# One static library per subsystem folder. Sources are picked up from the
# folder and its sub-folders (src/runtime/image/, src/runtime/plugins/ ...),
# so adding a file or a sub-folder needs no edit here.
#
# The layers, lowest first. Each library links only the libraries of the
# layers below it, and each unit-test binary only its own layer and those
# below: a call from a lower layer into a higher one is a link error. A
# lower layer reaches up only through a registration that the higher one
# fills at start-up (see src/Startup.cpp).
set(QN_LAYERS support objects runtime builtins pane graphics ui controls listbox files net
  database)
# The layers that draw with GTK: an image that links one of their entry
# points starts the GUI before its code runs (cmake/GuiStubs.cmake).
set(QN_GUI_LAYERS pane graphics ui controls listbox)

# The platform libraries of each layer beyond those of the layers below:
# support needs GLib and its object system (GObjectRef; iconv is part of
# the C library) and opens the GUI libraries on first use, the object model
# shows its failure dialog with GTK, the runtime loads plug-ins and runs the
# main loop. GTK stands for its headers here (qn_toolkit): the program
# decides how the GUI libraries are linked.
set(QN_PLATFORM_support PkgConfig::GLIB2 PkgConfig::GOBJECT2 m Threads::Threads ${CMAKE_DL_LIBS})
set(QN_PLATFORM_objects qn_toolkit Threads::Threads)
set(QN_PLATFORM_runtime qn_toolkit Threads::Threads ${CMAKE_DL_LIBS})

# qn_subsystem(<layer>): the library qn_<layer> from src/<layer>/**, linked
# against the library of the nearest layer below that has one (and so,
# transitively, against every layer below). Sets QN_LIB_<layer> in the
# caller's scope to the library that stands for this layer and those below.
function(qn_subsystem layer below)
  set(dir ${PROJECT_SOURCE_DIR}/src/${layer})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c ${dir}/*.S)
  if(NOT _src)
    # An empty layer stands for the ones below it.
    set(QN_LIB_${layer} ${below} PARENT_SCOPE)
    return()
  endif()
  add_library(qn_${layer} STATIC ${_src})
  target_include_directories(qn_${layer} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(below)
    target_link_libraries(qn_${layer} PUBLIC ${below})
  endif()
  if(DEFINED QN_PLATFORM_${layer})
    target_link_libraries(qn_${layer} PUBLIC ${QN_PLATFORM_${layer}})
  else()
    # The class library's layers draw with GTK.
    target_link_libraries(qn_${layer} PUBLIC qn_toolkit)
  endif()
  # Deleting an object of a type only declared runs no destructor.
  target_compile_options(qn_${layer} PRIVATE -Wall -Wextra -Wno-unused-parameter
    $<$<COMPILE_LANGUAGE:CXX>:-Werror=delete-incomplete>)
  set(QN_LIB_${layer} qn_${layer} PARENT_SCOPE)
endfunction()

# Test code is built with light optimisation (-Og): optimising the test
# files fully cost most of a clean build's compile time, while -O0 made the
# tests that check a model over tens of thousands of entries run for minutes
# under the emulator; -Og compiles nearly as fast as -O0 and runs them in
# seconds (the code under test keeps the build's flags). The files that
# imitate compiled code's frames keep the build's flags too, since what they
# test depends on the frames the compiler lays out: the raise into handler
# blocks from realigned and ordinary runtime frames, the frame walk, and the
# debugger's frame records.
set(QN_TEST_CODE_FLAGS -Og CACHE STRING "Compile options of test code (unit and GUI tests)")
set(QN_FRAME_TEST_SOURCES
  ${PROJECT_SOURCE_DIR}/tests/unit/objects/Exception_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/unit/objects/ExceptionTestCode.cpp
  ${PROJECT_SOURCE_DIR}/tests/unit/objects/FrameWalk_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/unit/runtime/DebuggerSession_test.cpp)

# The build's own optimisation level (-O2 in RelWithDebInfo), given back to
# the frame files after the target-wide QN_TEST_CODE_FLAGS.
string(TOUPPER "${CMAKE_BUILD_TYPE}" _qn_config)
string(REGEX MATCHALL "-O[0-9sgz]?|-Ofast" _qn_levels
  "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_qn_config}}")
set(QN_BUILD_OPTIMIZATION -O0)
if(_qn_levels)
  list(GET _qn_levels -1 QN_BUILD_OPTIMIZATION)
endif()

# qn_test_code_flags(<target>): QN_TEST_CODE_FLAGS for the target's sources
# but the frame files, and GoogleTest's header precompiled once for the
# target: parsing it was most of every test file's compile time (about 3.5
# of 4.5 s). The flags are the target's own, so that the precompiled header
# and the files using it are built alike (GCC ignores a header built with
# another -O); the frame files get the build's level back and parse the
# header themselves. Call it in the folder that made the target.
function(qn_test_code_flags target)
  target_compile_options(${target} PRIVATE ${QN_TEST_CODE_FLAGS})
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  get_target_property(_sources ${target} SOURCES)
  foreach(_source ${_sources})
    get_filename_component(_source ${_source} ABSOLUTE)
    if(_source IN_LIST QN_FRAME_TEST_SOURCES)
      set_property(SOURCE ${_source} PROPERTY COMPILE_OPTIONS ${QN_BUILD_OPTIMIZATION})
      set_property(SOURCE ${_source} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# qn_unit_tests(<layer> <library>): a unit-test binary unit_<layer> from
# tests/unit/<layer>/**, linked against <library> alone (the layer's own and
# those below). Binaries above the support library also get the object
# model's failure reporter, answered without a dialog
# (tests/unit/NoFailureDialogs.cpp). They link the GUI libraries directly.
#
# QN_UNIT_TEST_FILES, when not empty, names the only *_test.cpp files (by
# name without extension) the binaries are built from; the layers' helper
# files stay. The sanitizer's CI run builds only the files of the suites it
# runs (scripts/sanitize.sh): compiling the rest with the sanitizers took
# most of its time on two cores.
set(QN_UNIT_TEST_FILES "" CACHE STRING "The only unit test files to build (names, empty: all)")
function(qn_unit_tests layer library)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/${layer}/*.cpp)
  if(QN_UNIT_TEST_FILES)
    set(_kept "")
    foreach(_source ${_src})
      get_filename_component(_name ${_source} NAME_WE)
      if(NOT _name MATCHES "_test$")
        list(APPEND _kept ${_source})
      elseif(_name IN_LIST QN_UNIT_TEST_FILES)
        list(APPEND _kept ${_source})
      endif()
    endforeach()
    set(_src ${_kept})
  endif()
  if(NOT _src)
    return()
  endif()
  if(NOT layer STREQUAL "support")
    list(APPEND _src ${PROJECT_SOURCE_DIR}/tests/unit/NoFailureDialogs.cpp)
  endif()
  add_executable(unit_${layer} ${_src})
  target_link_libraries(unit_${layer} PRIVATE ${library} ${QN_GUI_LIBRARIES} GTest::gtest
    GTest::gtest_main GTest::gmock)
  target_include_directories(unit_${layer} PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit)
  target_link_options(unit_${layer} PRIVATE -rdynamic)
  qn_test_code_flags(unit_${layer})
  gtest_discover_tests(unit_${layer}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
