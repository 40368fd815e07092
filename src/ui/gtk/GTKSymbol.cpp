#include "ui/gtk/GTKSymbol.h"

#include "support/platform/RunTimeLibrary.h"

void* GTKSymbol(int32_t library, const char* name) {
  // The development link name may be missing where only the run-time
  // library is installed; the library of the running GTK serves then.
  static const char* const kGtk[] = {"libgtk-x11-2.0.so", "libgtk-x11-2.0.so.0", nullptr};
  static const char* const kGdk[] = {"libgdk-x11-2.0.so", "libgdk-x11-2.0.so.0", nullptr};
  static RunTimeLibrary libraries[2];
  if (library != 0 && library != 1) return nullptr;
  libraries[library].Open(library ? kGdk : kGtk);
  return libraries[library].Symbol(name);
}
