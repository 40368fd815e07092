/*
 * Opens the print library once, fills one process-wide table with its functions and remembers the
 * outcome, so a failed attempt is not repeated until the result is forgotten. The table is handed
 * out only when the library opened and each lookup succeeded.
 */
#include "graphics/printing/GTKPrintLibrary.h"

#include "support/platform/RunTimeLibrary.h"

namespace {

const char* const kLibraryNames[] = {QN_PRINT_LIBRARY_NAME,
                                     "/usr/local/lib/" QN_PRINT_LIBRARY_NAME,
                                     "/usr/lib/" QN_PRINT_LIBRARY_NAME, nullptr};

RunTimeLibrary gLibrary;
bool gBound = false;
bool gAvailable = false;
GTKPrintFunctions gFunctions;

}  // namespace

const GTKPrintFunctions* GTKPrintBindLibraryFrom(const char* const* names) {
  if (!gBound) {
    // Set before the attempt, so names passed by later calls are ignored until
    // GTKPrintForgetLibrary.
    gBound = true;
    gAvailable = gLibrary.Open(names) != nullptr;
    // Every function is looked up, in the library's order; one missing is
    // enough to go without printing.
#define QN_PRINT_FIND(name, result, parameters) \
  if (!gLibrary.Find(#name, &gFunctions.name)) gAvailable = false;
    QN_PRINT_LIBRARY_FUNCTIONS(QN_PRINT_FIND)
#undef QN_PRINT_FIND
  }
  return gAvailable ? &gFunctions : nullptr;
}

const GTKPrintFunctions* GTKPrintBindLibrary() { return GTKPrintBindLibraryFrom(kLibraryNames); }

void GTKPrintForgetLibrary() {
  gLibrary.Forget();
  gBound = false;
  gAvailable = false;
}
