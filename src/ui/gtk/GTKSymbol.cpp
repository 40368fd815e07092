#include "ui/gtk/GTKSymbol.h"

#include <dlfcn.h>

void* GTKSymbol(int32_t library, const char* name) {
  static const char* const kNames[2] = {"libgtk-x11-2.0.so", "libgdk-x11-2.0.so"};
  static void* handles[2] = {nullptr, nullptr};
  static bool tried[2] = {false, false};
  if (library != 0 && library != 1) return nullptr;
  if (!tried[library]) {
    tried[library] = true;
    handles[library] = dlopen(kNames[library], RTLD_LAZY);
    // The development link name may be missing where only the run-time
    // library is installed; the library of the running GTK serves then.
    if (!handles[library]) handles[library] = dlopen(library ? "libgdk-x11-2.0.so.0"
                                                             : "libgtk-x11-2.0.so.0", RTLD_LAZY);
  }
  return handles[library] ? dlsym(handles[library], name) : nullptr;
}
