#include "runtime/linking/SoftDeclare.h"

#include <dlfcn.h>
#include <string.h>

#include <string>
#include <unordered_map>

#include "runtime/linking/LibraryLinks.h"
#include "support/DataFile.h"
#include "support/FailureReport.h"

namespace {

// The caches are keyed by text (a freed record may come back with another
// text); a function is known by its library and its name together. In
// front of them, call sites that pass the same records again (the compiled
// code's constants) are answered by the records' identity: that cache holds
// a reference to both records, so they can be neither freed nor changed
// while they are keys, and it stops growing at a bound, since callers that
// build their names afresh each time would fill it for nothing.
struct RecordPairHash {
  size_t operator()(const std::pair<stringStorage*, stringStorage*>& key) const {
    return std::hash<void*>()(key.first) * 31 + std::hash<void*>()(key.second);
  }
};

struct KnownCall {
  string function, library;  // references that keep the key records alive
  void* address;
};

constexpr size_t kMaxKnownCalls = 4096;

struct SoftDeclareCaches {
  std::unordered_map<std::string, void*> libraries;  // name -> handle, null when it failed
  std::unordered_map<std::string, void*> functions;  // library + '\0' + name -> address
  std::unordered_map<std::pair<stringStorage*, stringStorage*>, KnownCall, RecordPairHash> calls;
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

namespace {

void* LookUpByText(SoftDeclareCaches& caches, const std::string& function,
                   const std::string& library) {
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

}  // namespace

extern "C" void* LoadFunctionPointerFromLibrary(stringStorage* functionName,
                                                stringStorage* libraryName) {
  SoftDeclareCaches& caches = Caches();
  std::pair<stringStorage*, stringStorage*> records(functionName, libraryName);
  auto call = caches.calls.find(records);
  if (call != caches.calls.end()) return call->second.address;
  void* address = LookUpByText(caches, TextOf(functionName), TextOf(libraryName));
  if (caches.calls.size() < kMaxKnownCalls)
    caches.calls.emplace(records, KnownCall{string(functionName), string(libraryName), address});
  return address;
}

extern "C" bool IsFunctionAvailable(int32_t, stringStorage* functionName,
                                    stringStorage* libraryName) {
  return LoadFunctionPointerFromLibrary(functionName, libraryName) != nullptr;
}
