# One static library per subsystem folder; sources are picked up from the
# folder, so adding a file needs no edit here.
set(QN_SUBSYSTEM_LIBS "")

function(qn_subsystem name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c ${dir}/*.S)
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC PkgConfig::GTK2 Threads::Threads ${CMAKE_DL_LIBS} m)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  set(QN_SUBSYSTEM_LIBS ${QN_SUBSYSTEM_LIBS} ${name} PARENT_SCOPE)
endfunction()

# A unit-test binary per subsystem: every tests/unit/<name>/*.cpp, linked
# against the whole runtime (the layers reach each other through
# registrations, so the libraries are linked as one group).
function(qn_unit_tests name)
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/${name}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(unit_${name} ${_src} ${PROJECT_SOURCE_DIR}/tests/unit/NoFailureDialogs.cpp)
  target_link_libraries(unit_${name} PRIVATE qn_runtime_all GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(unit_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit)
  target_link_options(unit_${name} PRIVATE -rdynamic)
  gtest_discover_tests(unit_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
