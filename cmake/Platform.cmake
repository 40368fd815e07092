# The i386 multiarch packages of GTK 2 and friends.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB2 REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(GOBJECT2 REQUIRED IMPORTED_TARGET gobject-2.0)
pkg_check_modules(GTK2 REQUIRED IMPORTED_TARGET gtk+-2.0)
find_package(Threads REQUIRED)

# GoogleTest from the Debian sources, built for i386 with our flags.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

find_program(XVFB_RUN xvfb-run)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
