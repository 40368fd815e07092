#include "runtime/plugins/PluginLoader.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/loop/ShutdownTask.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginLibraryCheck.h"
#include "runtime/plugins/PluginLibraryFile.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/resources/ResourceManager.h"
#include "support/FailureReport.h"

namespace {

LoadedPlugin* gCurrentPlugin = nullptr;
int32_t gWin32InstallValue = 0;

void RemoveWrittenLibrary(LoadedPlugin* p) {
  RemovePluginLibrary(p->temporaryPath, p->temporaryFolder);
  p->temporaryPath = string();
  p->temporaryFolder = string();
}

// Closes the libraries, newest first (their files went as soon as each had
// started). Its destruction is its work.
class PluginShutDownTask : public runShutdownTask {
 public:
  ~PluginShutDownTask() override {
    LoadedPlugins().ForEachNewestFirst([](LoadedPlugin* p) {
      if (!p->handle) return;
      dlclose(p->handle);
      p->handle = nullptr;
    });
  }
};
PluginShutDownTask* gShutDownTask = nullptr;

// A process may end while a plug-in's main entry runs (it calls exit, or
// the user quits from a failure report): that library's file still goes.
// The library stays mapped; only its file is removed.
void RemoveLibrariesAtExit() {
  LoadedPlugins().ForEachNewestFirst(RemoveWrittenLibrary);
}

string LoaderError() {
  const char* text = dlerror();
  return string(text ? text : "unknown error of the dynamic loader");
}

// One plug-in: its file, the library, its main entry. False with the reason
// when it cannot be installed; nothing of it is left behind then.
bool LoadOnePlugin(const ResourceRow& row, bool* wroteFile, string* reason) {
  string name;
  const uint8_t* library = nullptr;
  uint32_t libraryLength = 0;
  if (!SplitPluginResource(row.data, row.size, &name, &library, &libraryLength, reason))
    return false;
  string path = PluginDevelopmentOverride(name);
  string folder;
  bool written = path.IsEmpty();
  if (written && !WritePluginLibrary(name, library, libraryLength, &path, &folder, reason))
    return false;
  if (!CheckPluginLibraryFile(path, reason)) {
    if (written) RemovePluginLibrary(path, folder);
    return false;
  }
  void* handle = dlopen(path.CString(), RTLD_LAZY);
  if (!handle) {
    *reason = LoaderError();
    if (written) RemovePluginLibrary(path, folder);
    return false;
  }
  dlerror();
  QUILPluginMainProc pluginMain = (QUILPluginMainProc)dlsym(handle, "QUILPluginMain");
  if (!pluginMain) {
    *reason = LoaderError();
    dlclose(handle);
    if (written) RemovePluginLibrary(path, folder);
    return false;
  }
  LoadedPlugin* plugin = PluginRecordInit(handle);
  if (written) {
    plugin->temporaryPath = path;
    plugin->temporaryFolder = folder;
    static bool exitHookRegistered = false;
    if (!exitHookRegistered) atexit(RemoveLibrariesAtExit);
    exitHookRegistered = true;
    *wroteFile = true;
  }
  // The plug-in learns where its own library lies, only while it starts.
  setenv("QNPLUGINPATH", path.CString(), 1);
  pluginMain(PluginResolveEntryPoint);
  unsetenv("QNPLUGINPATH");
  SetCurrentPlugin(nullptr);
  // The library stays mapped without its file: removed now, nothing is left
  // behind however the process ends later (a signal, SIGKILL).
  RemoveWrittenLibrary(plugin);
  return true;
}

[[noreturn]] void EndWithInstallFailure(const string& reason) {
  string message =
      string("The application cannot continue because a needed file cannot be installed. ") +
      reason + string("\n");
  QNReportAssertion(__FILE__, __LINE__, "0", message.CString());
  delete gShutDownTask;
  gShutDownTask = nullptr;
  exit(1);
}

}  // namespace

LoadedPlugin* CurrentPlugin() { return gCurrentPlugin; }
void SetCurrentPlugin(LoadedPlugin* plugin) { gCurrentPlugin = plugin; }
Registry<LoadedPlugin>& LoadedPlugins() {
  static Registry<LoadedPlugin>* registry = new Registry<LoadedPlugin>;
  return *registry;
}

LoadedPlugin* PluginRecordInit(void* handle) {
  LoadedPlugin* plugin = LoadedPlugins().Add(std::make_unique<LoadedPlugin>());
  plugin->handle = handle;
  gCurrentPlugin = plugin;
  return plugin;
}

PluginExport PluginExportedFunction(const LoadedPlugin* plugin, int32_t index) {
  if (!plugin || !plugin->exports || index < 0) return nullptr;
  return (PluginExport)(uintptr_t)plugin->exports[index * 3 + 1];
}

bool SplitPluginResource(const uint8_t* data, uint32_t size, string* name,
                         const uint8_t** library, uint32_t* libraryLength, string* reason) {
  *reason = string("The plug-in resource does not hold a valid library name.");
  if (!data || size < 1) return false;
  int32_t nameLength = (int8_t)data[0];
  if (nameLength <= 0 || (uint32_t)nameLength + 1 > size) return false;
  const char* text = (const char*)data + 1;
  // A plain file name: no folder part, no way up, no hidden end.
  if (memchr(text, 0, nameLength) || memchr(text, '/', nameLength)) return false;
  string stored(text, nameLength, kEncodingUTF8);
  if (strstr(stored.CString(), "..")) return false;
  *name = stored;
  *library = data + 1 + nameLength;
  *libraryLength = size - 1 - (uint32_t)nameLength;
  *reason = string();
  return true;
}

void LoadEmbeddedPlugins() {
  ResourceManager* resources = TheResourceManager();
  bool wroteFile = false;
  bool failed = false;
  string reason;
  for (int32_t i = 0; i < resources->GetCount() && !failed; i++) {
    ResourceRow row = resources->GetIndexed(i);
    if (row.type != kResourcePlugin) continue;
    failed = !LoadOnePlugin(row, &wroteFile, &reason);
  }
  if (wroteFile && !gShutDownTask) gShutDownTask = new PluginShutDownTask();
  if (failed) EndWithInstallFailure(reason);
}

void InstallPlugins() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetPluginClassFinder(PluginFindClass);
  LoadEmbeddedPlugins();
  LinkPluginClasses(nullptr);
}

extern "C" void Win32InstallPlugins(int32_t value) { gWin32InstallValue = value; }
