// The print library bound at run time (graphics/printing/PrintLibrary.h):
// printing works where it is installed and yields nil where it is not.
#pragma once
#include "graphics/printing/PrintLibrary.h"

struct GTKPrintFunctions {
#define QN_PRINT_SLOT(name, result, parameters) result(*name) parameters;
  QN_PRINT_LIBRARY_FUNCTIONS(QN_PRINT_SLOT)
#undef QN_PRINT_SLOT
};

// Binds the library on the first call; later calls answer the remembered
// result: the table, or null when no library opens or a function is
// missing.
const GTKPrintFunctions* GTKPrintBindLibrary();

// Test seams: bind from these names (null-terminated) instead, and forget
// the remembered result.
const GTKPrintFunctions* GTKPrintBindLibraryFrom(const char* const* names);
void GTKPrintForgetLibrary();
