#include "runtime/SoftDeclare.h"

#include <dlfcn.h>
#include <string.h>

#include <string>
#include <unordered_map>

#include "runtime/LibraryLinks.h"
#include "support/DataFile.h"
#include "support/FailureReport.h"

namespace {

// Both caches are keyed by text, not by the identity of the caller's string
// records (a freed record may come back with another text). A function is
// known by its library and its name together.
struct SoftDeclareCaches {
  std::unordered_map<std::string, void*> libraries;  // name -> handle, null when it failed
  std::unordered_map<std::string, void*> functions;  // library + '\0' + name -> address
};

SoftDeclareCaches& Caches() {
  static SoftDeclareCaches caches;
  return caches;
}

const char* const kLibraryFolders[] = {"/usr/local/lib/", "/usr/lib/"};
const char* const kScriptFolders[] = {"", "/usr/local/lib/", "/usr/lib/", "/lib/"};

// A linker script reads at most this much.
constexpr int32_t kScriptLimit = 10240;

void* Open(const std::string& path) { return dlopen(path.c_str(), RTLD_LAZY); }

// The libraries a linker script's GROUP ( ... ) names, opened in order
// until one opens. The "(" stays at the front of the first field, which
// therefore never opens unless blanks follow it.
void* OpenGroupOfScript(const std::string& text) {
  size_t group = text.find("GROUP");
  if (group == std::string::npos) return nullptr;
  size_t open = text.find('(', group);
  if (open == std::string::npos) return nullptr;
  size_t close = text.find(')', open);
  if (close == std::string::npos) return nullptr;
  std::string list = text.substr(open, close - open);
  size_t at = 0;
  while (at < list.size()) {
    size_t blank = list.find_first_of(" \t\r\n", at);
    if (blank == std::string::npos) blank = list.size();
    // An empty field would open the program itself.
    if (blank > at) {
      if (void* handle = Open(list.substr(at, blank - at))) return handle;
    }
    at = blank + 1;
  }
  return nullptr;
}

void* OpenLinkerScript(const std::string& name) {
  DataFile* file = NewDataFile();
  if (!file) {
    QNReportAssertion(__FILE__, __LINE__, "df");
    return nullptr;
  }
  bool opened = false;
  for (const char* suffix : {"", ".so"}) {
    for (const char* folder : kScriptFolders) {
      opened = file->Open((folder + name + suffix).c_str(), kDataFileReadPermission);
      if (opened) break;
    }
    if (opened) break;
  }
  void* handle = nullptr;
  if (opened) {
    std::string text(kScriptLimit, '\0');
    int32_t got = 0;
    if (!file->Read(&text[0], kScriptLimit, &got)) got = 0;
    text.resize((size_t)got);
    text.resize(strlen(text.c_str()));  // up to the first zero byte
    handle = OpenGroupOfScript(text);
    file->Close();
  }
  delete file;
  return handle;
}

std::string TextOf(stringStorage* record) {
  string s(record);
  // Library and function names are bytes for the C library: a UTF-16 text
  // is given as UTF-8.
  if ((s.Encoding() & 0xFF00) == 0x100) s = s.GetUTF8String();
  return std::string(s.CString());
}

}  // namespace

void* OpenSoftDeclareLibrary(const char* name) {
  std::string n = name ? name : "";
  if (n.empty()) return nullptr;
  for (const char* suffix : {"", ".so"}) {
    if (void* handle = Open(n + suffix)) return handle;
    for (const char* folder : kLibraryFolders)
      if (void* handle = Open(folder + n + suffix)) return handle;
  }
  if (void* handle = OpenLibraryThroughLinks(&n)) return handle;
  return OpenLinkerScript(n);
}

extern "C" void* LoadFunctionPointerFromLibrary(stringStorage* functionName,
                                                stringStorage* libraryName) {
  std::string function = TextOf(functionName);
  std::string library = TextOf(libraryName);
  SoftDeclareCaches& caches = Caches();
  std::string key = library + '\0' + function;
  auto known = caches.functions.find(key);
  if (known != caches.functions.end()) return known->second;

  auto opened = caches.libraries.find(library);
  if (opened == caches.libraries.end())
    opened = caches.libraries.emplace(library, OpenSoftDeclareLibrary(library.c_str())).first;
  void* handle = opened->second;
  if (!handle) return nullptr;
  void* address = function.empty() ? nullptr : dlsym(handle, function.c_str());
  caches.functions.emplace(key, address);
  return address;
}

extern "C" bool IsFunctionAvailable(int32_t, stringStorage* functionName,
                                    stringStorage* libraryName) {
  return LoadFunctionPointerFromLibrary(functionName, libraryName) != nullptr;
}
