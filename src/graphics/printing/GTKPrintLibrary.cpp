#include "graphics/printing/GTKPrintLibrary.h"

#include <dlfcn.h>

namespace {

const char* const kLibraryNames[] = {QN_PRINT_LIBRARY_NAME,
                                     "/usr/local/lib/" QN_PRINT_LIBRARY_NAME,
                                     "/usr/lib/" QN_PRINT_LIBRARY_NAME, nullptr};

bool gTried = false;
bool gAvailable = false;
GTKPrintFunctions gFunctions;

}  // namespace

const GTKPrintFunctions* GTKPrintBindLibraryFrom(const char* const* names) {
  if (gTried) return gAvailable ? &gFunctions : nullptr;
  gTried = true;
  void* library = nullptr;
  for (const char* const* name = names; !library && *name; ++name)
    library = dlopen(*name, RTLD_LAZY);
  if (!library) return nullptr;  // kept open for the process once found
  gAvailable = true;
#define QN_PRINT_FIND(name, result, parameters)                                  \
  gFunctions.name = reinterpret_cast<result(*) parameters>(dlsym(library, #name)); \
  if (!gFunctions.name) gAvailable = false;
  QN_PRINT_LIBRARY_FUNCTIONS(QN_PRINT_FIND)
#undef QN_PRINT_FIND
  return gAvailable ? &gFunctions : nullptr;
}

const GTKPrintFunctions* GTKPrintBindLibrary() { return GTKPrintBindLibraryFrom(kLibraryNames); }

void GTKPrintForgetLibrary() {
  gTried = false;
  gAvailable = false;
}
