// The GUI libraries (GTK, GDK, Pango, gdk-pixbuf, and what they bring:
// cairo, X11, the font libraries) on first use. Mapping them costs most of
// a console program's start, and an application that never shows anything
// does not need them. So apprunner does not link them: each of their
// functions that the runtime calls is a small stub, generated at build time
// (cmake/GuiStubs.py), that jumps through a slot; the slots start at a
// resolver that opens the libraries once, fills every slot, runs the GUI
// start-up once and then goes on with the call.
//
// The GUI start-up (GTK's initialisation with the saved arguments, the
// system font, whether there is a display) belongs to the top of the tree,
// which registers it; it runs exactly once, whatever asks for it first: a
// stub called for the first time, the linker binding an entry point that
// needs the GUI, a library opened by the runtime that brought GTK with it.
//
// Programs that link the libraries themselves (the unit tests) register no
// stub table: the libraries are there from the start, and RequireGui only
// runs the start-up, if one is registered.
#pragma once
#include <stdint.h>

// Laid out by cmake/GuiStubs.py, which writes it in assembler.
struct GuiStubTable {
  const char* const* libraries;  // sonames, in the order they are opened
  int32_t libraryCount;
  const char* const* names;  // the functions, one per stub
  const uint8_t* libraryOf;  // the library that defines each function
  void** slots;              // where each stub jumps
  int32_t count;
};
static_assert(sizeof(GuiStubTable) == 24, "the generated table has six 32-bit fields");

// apprunner hands over its generated table before anything runs.
void GuiUseStubTable(const GuiStubTable* table);

// The GUI start-up; runs at most once, the first time the GUI is required.
void SetGuiStartup(void (*startup)());

// Opens the libraries (when they are stubbed) and runs the GUI start-up,
// once. Cheap once done; returns at once when called from inside the
// start-up itself (whose own calls into GTK go through the stubs). Another
// thread that asks meanwhile waits until the start-up is done.
void RequireGui();
// Whether the GUI start-up has begun (it may still be running).
bool GuiRequired();

// Whether any GUI library is in the process: always with linked libraries;
// with stubs once they, or a library that needs them, were opened.
bool GuiLibrariesMapped();
// Whether the library (a soname) is one that the stubs stand for.
bool IsGuiLibrary(const char* soname);
// Called after the runtime opened a library of its own (a plug-in, a
// declared library): when the GUI libraries came with it, the application
// may call them directly, so the GUI start-up runs now.
void GuiNoticeOpenedLibrary();

// The resolver entry of the stubs: opens the libraries, runs the start-up,
// and answers the function of that index, to which the stub then jumps.
extern "C" void* GuiStubResolve(const GuiStubTable* table, int32_t index);

// The generated table, in programs linked against the stubs.
extern "C" const GuiStubTable QNGuiStubTable;
