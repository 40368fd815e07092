# The i386 multiarch packages of GTK 2 and friends.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB2 REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(GOBJECT2 REQUIRED IMPORTED_TARGET gobject-2.0)
pkg_check_modules(GTK2 REQUIRED IMPORTED_TARGET gtk+-2.0)

# The toolkit as the layers compile against it: GTK's headers, and GLib and
# its object system as ordinary libraries (they map nothing graphical).
# Which program links the GUI libraries themselves is the program's choice:
# apprunner reaches them through call stubs that open them on first use
# (cmake/GuiStubs.cmake); the test and benchmark programs link
# ${QN_GUI_LIBRARIES} directly.
add_library(qn_toolkit INTERFACE)
target_include_directories(qn_toolkit SYSTEM INTERFACE ${GTK2_INCLUDE_DIRS})
target_compile_options(qn_toolkit INTERFACE ${GTK2_CFLAGS_OTHER})
target_link_libraries(qn_toolkit INTERFACE PkgConfig::GLIB2 PkgConfig::GOBJECT2)
set(QN_GUI_LIBRARIES PkgConfig::GTK2)
# The GUI libraries' files (everything gtk+-2.0 links beyond GLib's own
# libraries), from which the stubs are made.
set(QN_GUI_LIBRARY_FILES "")
foreach(file ${GTK2_LINK_LIBRARIES})
  get_filename_component(name ${file} NAME)
  if(NOT name MATCHES "^lib(glib|gobject|gio|gmodule|gthread)-2\\.0\\.")
    list(APPEND QN_GUI_LIBRARY_FILES ${file})
  endif()
endforeach()
find_package(Threads REQUIRED)

# GoogleTest from the Debian sources, built for i386 with our flags.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

find_package(Python3 COMPONENTS Interpreter REQUIRED)
