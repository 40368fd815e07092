// The entry points that need the GUI. An image whose links name one, or a
// plug-in that resolves one, will call into GTK: the GUI starts (once, see
// support/platform/GuiLibraries.h) before the entry point is handed out, so that an
// application that links GUI entry points starts as it always has, with
// GTK initialised before its code runs, while one that links none never
// loads the GUI libraries for them.
#pragma once
#include <stdint.h>

#include "runtime/linking/RelocEntry.h"

// Which functions these are is known at the top of the tree, which sees the
// layers: it hands over the functions of the GUI layers before the first
// link (null ones, which the program does not link, are left out).
// Registering a GUI application needs the GUI whatever the list says. The
// list is kept as handed over (it must live as long as the process) and
// sorted only when an entry point outside the static rows is asked about.
void RegisterGuiEntryPoints(void* const* functions, int32_t count);

// The static rows of the entry-point table and, when the build recorded
// them, which of those rows need the GUI (ascending row indexes, the rows
// whose function is one of the functions above): a static row is then
// answered from the record, without the list. Null guiRows: nothing
// recorded. The arrays live as long as the process.
void RegisterGuiEntryRows(const RelocEntry* rows, int32_t count, const uint16_t* guiRows,
                          int32_t guiRowCount);

// The GUI layers' functions, written at build time beside the GUI call
// stubs (cmake/GuiStubs.py), in programs linked against the stubs.
extern "C" void* const QNGuiLayerFunctions[];
extern "C" const int32_t QNGuiLayerFunctionCount;

bool IsGuiEntryPoint(const RelocEntry* entry);
// Starts the GUI when the entry point needs it.
void RequireGuiFor(const RelocEntry* entry);
