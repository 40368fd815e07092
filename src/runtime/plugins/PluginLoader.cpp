#include "runtime/plugins/PluginLoader.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/loop/ShutdownTask.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginLibraryCheck.h"
#include "runtime/plugins/PluginLibraryFile.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/resources/ResourceManager.h"
#include "support/report/FailureReport.h"
#include "support/platform/GuiLibraries.h"

namespace {

LoadedPlugin* gCurrentPlugin = nullptr;
int32_t gWin32InstallValue = 0;

// Closes the libraries, newest first, and the loader's copies of their
// bytes. Its destruction is its work.
class PluginShutDownTask : public runShutdownTask {
 public:
  ~PluginShutDownTask() override {
    LoadedPlugins().ForEachNewestFirst([](LoadedPlugin* p) {
      if (p->handle) dlclose(p->handle);
      p->handle = nullptr;
      if (p->libraryDescriptor >= 0) close(p->libraryDescriptor);
      p->libraryDescriptor = -1;
    });
  }
};
PluginShutDownTask* gShutDownTask = nullptr;

// The dynamic loader's message, naming the library by its stored name
// rather than by the path it was loaded from (a descriptor's entry).
string LoaderError(const string& path, const string& name) {
  const char* text = dlerror();
  std::string message = text ? text : "unknown error of the dynamic loader";
  std::string from = path.CString();
  for (size_t at = message.find(from); !from.empty() && at != std::string::npos;
       at = message.find(from, at + name.Length()))
    message.replace(at, from.size(), name.CString());
  return string(message.c_str());
}

}  // namespace

void* OpenPluginLibrary(const string& name, const uint8_t* library, uint32_t libraryLength,
                        PluginLibraryImage* image, string* reason) {
  PluginLibraryImage::Found found = image->OpenDevelopmentLibrary(name, reason);
  if (found == PluginLibraryImage::Found::kFailed) return nullptr;
  bool carried = found == PluginLibraryImage::Found::kNone;
  if (carried && !image->Write(name, library, libraryLength, reason)) return nullptr;
  // The bytes checked are the bytes loaded: the loader opens the descriptor
  // the check read, by its /proc entry.
  std::vector<std::string> needed;
  if (!CheckPluginLibraryFile(image->Descriptor(), carried ? name : image->DevelopmentPath(),
                              reason, &needed))
    return nullptr;
  // A plug-in that links the GUI libraries finds GTK initialised, as the
  // application's own code does, even in its constructors.
  for (const std::string& needs : needed)
    if (IsGuiLibrary(needs.c_str())) RequireGui();
  void* handle = dlopen(image->LoadPath().CString(), RTLD_LAZY);
  // Opened or not, a file written for the loader goes now: nothing is left
  // on disk however the process ends later (a signal, SIGKILL).
  image->Loaded();
  if (!handle) *reason = LoaderError(image->LoadPath(), name);
  return handle;
}

namespace {

// One plug-in: its library made loadable, checked, opened, its main entry
// run. False with the reason when it cannot be installed; nothing of it is
// left behind then (the library image takes its file with it).
bool LoadOnePlugin(const ResourceRow& row, bool* wroteFile, string* reason) {
  string name;
  const uint8_t* library = nullptr;
  uint32_t libraryLength = 0;
  if (!SplitPluginResource(row.data, row.size, &name, &library, &libraryLength, reason))
    return false;
  PluginLibraryImage image;
  void* handle = OpenPluginLibrary(name, library, libraryLength, &image, reason);
  if (!handle) return false;
  // The GUI libraries may also have come with a library it needs.
  GuiNoticeOpenedLibrary();
  dlerror();
  QUILPluginMainProc pluginMain = (QUILPluginMainProc)dlsym(handle, "QUILPluginMain");
  if (!pluginMain) {
    *reason = LoaderError(image.LoadPath(), name);
    dlclose(handle);
    return false;
  }
  LoadedPlugin* plugin = PluginRecordInit(handle);
  // The loader knows the library by its descriptor's path: the descriptor
  // stays open as long as the library.
  string path = image.DevelopmentPath();
  if (path.IsEmpty()) {
    path = image.PathForPlugin();
    plugin->temporaryPath = path;
    *wroteFile = true;
  }
  plugin->libraryDescriptor = image.TakeDescriptor();
  // The plug-in learns where its own library's bytes can be read, only while
  // it starts.
  setenv("QNPLUGINPATH", path.CString(), 1);
  pluginMain(PluginResolveEntryPoint);
  unsetenv("QNPLUGINPATH");
  SetCurrentPlugin(nullptr);
  plugin->temporaryPath = string();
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
