#include "runtime/linking/SoftDeclare.h"

#include <dlfcn.h>
#include <string.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/linking/LibraryLinks.h"
#include "support/streams/DataFile.h"
#include "support/report/FailureReport.h"
#include "support/platform/GuiLibraries.h"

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
  // library + '\0' + name -> address. The keys view texts kept in
  // functionKeys (whose elements never move), so that a lookup needs no
  // string of its own.
  std::unordered_map<std::string_view, void*> functions;
  std::deque<std::string> functionKeys;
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

void* Open(const std::string& path) { return OpenLibrary(path); }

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

bool IsUTF16Text(stringStorage* record) {
  return record && (record->mEncoding & 0xFF00) == 0x100;
}

// A name as the C library takes it: the bytes up to the first zero byte.
// A UTF-16 text is given as UTF-8.
std::string TextOf(stringStorage* record) {
  string s(record);
  if (IsUTF16Text(record)) s = s.GetUTF8String();
  return std::string(s.CString());
}

// The bytes of a name as TextOf gives them, without making a string for a
// name that is not UTF-16 (holder keeps the converted text of one that is).
std::string_view NameBytes(stringStorage* record, std::string* holder) {
  if (IsUTF16Text(record)) return *holder = TextOf(record);
  const char* bytes = stringStorage::CString(record);
  return std::string_view(bytes, strnlen(bytes, (size_t)stringStorage::Length(record)));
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

// The function cache's key for the two names: the library's bytes, a zero
// byte and the function's. Short keys are put together in a buffer on the
// stack, so that a function already known costs no allocation.
class FunctionKey {
 public:
  FunctionKey(stringStorage* functionName, stringStorage* libraryName) {
    std::string_view library = NameBytes(libraryName, &mLibraryText);
    std::string_view function = NameBytes(functionName, &mFunctionText);
    size_t n = library.size() + 1 + function.size();
    char* at = mShort;
    if (n > sizeof mShort) {
      mLong.resize(n);
      at = &mLong[0];
    }
    memcpy(at, library.data(), library.size());
    at[library.size()] = '\0';
    memcpy(at + library.size() + 1, function.data(), function.size());
    mKey = std::string_view(n > sizeof mShort ? mLong.data() : mShort, n);
  }
  std::string_view Key() const { return mKey; }

 private:
  std::string mLibraryText, mFunctionText, mLong;
  char mShort[128];
  std::string_view mKey;
};

void* LookUpByText(SoftDeclareCaches& caches, stringStorage* functionName,
                   stringStorage* libraryName) {
  FunctionKey key(functionName, libraryName);
  auto known = caches.functions.find(key.Key());
  if (known != caches.functions.end()) return known->second;

  std::string function = TextOf(functionName), library = TextOf(libraryName);
  auto opened = caches.libraries.find(library);
  if (opened == caches.libraries.end()) {
    opened = caches.libraries.emplace(library, OpenSoftDeclareLibrary(library.c_str())).first;
    // A GTK function declared by the application finds GTK initialised.
    if (opened->second) GuiNoticeOpenedLibrary();
  }
  void* handle = opened->second;
  if (!handle) return nullptr;
  void* address = function.empty() ? nullptr : dlsym(handle, function.c_str());
  caches.functionKeys.push_back(library + '\0' + function);
  caches.functions.emplace(caches.functionKeys.back(), address);
  return address;
}

}  // namespace

extern "C" void* LoadFunctionPointerFromLibrary(stringStorage* functionName,
                                                stringStorage* libraryName) {
  SoftDeclareCaches& caches = Caches();
  std::pair<stringStorage*, stringStorage*> records(functionName, libraryName);
  auto call = caches.calls.find(records);
  if (call != caches.calls.end()) return call->second.address;
  void* address = LookUpByText(caches, functionName, libraryName);
  if (caches.calls.size() < kMaxKnownCalls)
    caches.calls.emplace(records, KnownCall{string(functionName), string(libraryName), address});
  return address;
}

extern "C" bool IsFunctionAvailable(int32_t, stringStorage* functionName,
                                    stringStorage* libraryName) {
  return LoadFunctionPointerFromLibrary(functionName, libraryName) != nullptr;
}
