#include "support/platform/GuiLibraries.h"

#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "support/records/Hook.h"

namespace {

const GuiStubTable* gTable = nullptr;
typedef void (*GuiStartup)();
QN_HOOK(GuiStartup, gStartup, "SetGuiStartup");

// The real functions, by stub index; filled once, under the mutex.
std::vector<void*>* gFunctions = nullptr;
bool gLoaded = false;

enum StartupState { kNotStarted, kStarting, kStarted };
StartupState gState = kNotStarted;
bool gEnding = false;

std::mutex& LoadMutex() {
  static std::mutex* m = new std::mutex;  // kept to the end: stubs may run at exit
  return *m;
}

std::recursive_mutex& StartupMutex() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// A call that cannot be made: there is no way to go on with it.
[[noreturn]] void EndWithoutGui(const char* what, const char* detail) {
  if (gEnding) _exit(1);  // a stub called again while the process ends
  gEnding = true;
  fprintf(stderr, "apprunner: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
  fflush(stderr);
  exit(1);
}

void LoadLibraries() {
  std::lock_guard<std::mutex> hold(LoadMutex());
  if (gLoaded || !gTable) return;
  std::vector<void*> handles;
  for (int32_t i = 0; i < gTable->libraryCount; ++i) {
    // Global, as if the program had linked them: modules that GTK loads
    // later (input methods, themes, image loaders) expect to find them.
    void* handle = dlopen(gTable->libraries[i], RTLD_LAZY | RTLD_GLOBAL);
    if (!handle) EndWithoutGui("the graphical libraries cannot be loaded", dlerror());
    handles.push_back(handle);
  }
  auto* functions = new std::vector<void*>((size_t)gTable->count);
  for (int32_t i = 0; i < gTable->count; ++i) {
    uint8_t library = gTable->libraryOf[i];
    void* function =
        library < handles.size() ? dlsym(handles[library], gTable->names[i]) : nullptr;
    (*functions)[(size_t)i] = function;
    // A function the installed libraries lack keeps its resolver entry,
    // which reports it when it is called.
    if (function) gTable->slots[i] = function;
  }
  gFunctions = functions;
  gLoaded = true;
}

// The soname of a loaded object, from its dynamic section, or null. The
// dynamic linker has made the string table's address absolute in most
// objects; where it is still an offset (the kernel's own object), it is
// taken from the object's base.
const char* LoadedSoname(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
    const ElfW(Dyn)* dyn = (const ElfW(Dyn)*)(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    ElfW(Addr) strtab = 0;
    ElfW(Word) soname = 0;
    bool hasSoname = false;
    for (; dyn->d_tag != DT_NULL; ++dyn) {
      if (dyn->d_tag == DT_STRTAB) strtab = dyn->d_un.d_ptr;
      if (dyn->d_tag == DT_SONAME) soname = dyn->d_un.d_val, hasSoname = true;
    }
    if (!strtab || !hasSoname) return nullptr;
    if (strtab < info->dlpi_addr) strtab += info->dlpi_addr;
    return (const char*)strtab + soname;
  }
  return nullptr;
}

// Whether a GUI library is among the loaded objects, by soname or by the
// name it was opened under; the walk touches no file.
bool AnyLibraryMapped() {
  if (!gTable) return true;
  return dl_iterate_phdr(
             [](dl_phdr_info* info, size_t, void*) -> int {
               const char* path = info->dlpi_name ? info->dlpi_name : "";
               const char* slash = strrchr(path, '/');
               const char* base = slash ? slash + 1 : path;
               const char* soname = *base ? LoadedSoname(info) : nullptr;
               for (int32_t i = 0; i < gTable->libraryCount; ++i)
                 if (strcmp(base, gTable->libraries[i]) == 0 ||
                     (soname && strcmp(soname, gTable->libraries[i]) == 0))
                   return 1;
               return 0;
             },
             nullptr) != 0;
}

}  // namespace

void GuiUseStubTable(const GuiStubTable* table) { gTable = table; }

void SetGuiStartup(void (*startup)()) { gStartup.Set(startup); }

void RequireGui() {
  std::lock_guard<std::recursive_mutex> hold(StartupMutex());
  if (gState != kNotStarted) return;
  gState = kStarting;
  LoadLibraries();
  if (*gStartup) (*gStartup)();
  gState = kStarted;
}

bool GuiRequired() { return gState != kNotStarted; }

bool GuiLibrariesMapped() { return gLoaded || AnyLibraryMapped(); }

bool IsGuiLibrary(const char* soname) {
  for (int32_t i = 0; gTable && soname && i < gTable->libraryCount; ++i)
    if (strcmp(gTable->libraries[i], soname) == 0) return true;
  return false;
}

void GuiNoticeOpenedLibrary() {
  if (!GuiRequired() && GuiLibrariesMapped()) RequireGui();
}

extern "C" void* GuiStubResolve(const GuiStubTable* table, int32_t index) {
  if (!gTable) gTable = table;
  RequireGui();
  // Loaded by now (RequireGui loads first, also when a start-up that is
  // running made this call).
  LoadLibraries();
  void* function = index >= 0 && index < table->count && gFunctions
                       ? (*gFunctions)[(size_t)index]
                       : nullptr;
  if (!function)
    EndWithoutGui(index >= 0 && index < table->count ? table->names[index] : "a GUI function",
                  "not found in the installed graphical libraries");
  return function;
}
