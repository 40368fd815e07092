// The plug-in host: the shared libraries an application image carries as
// 'QNPl' resources, made loadable (in memory, or in a file removed as soon
// as the dynamic loader has opened it), checked, opened and started at
// start-up, and closed at quit.
#pragma once
#include <stdint.h>

#include "support/containers/Registry.h"
#include "support/strings/String.h"

// One loaded plug-in library. Records are never freed: what a plug-in
// registered keeps pointing at its record until the process ends.
struct LoadedPlugin {
  const uint32_t* exports = nullptr;  // rows of three words; the second is a function
  int32_t reserved[3] = {-1, -1, 0};
  uint8_t usesSockets = 0;
  int32_t version = 1;  // the plug-in interface version it registered
  uint8_t flag = 0;
  string temporaryPath;  // where the loader put the library, while it starts; else empty
  int libraryDescriptor = -1;  // the loader's copy of the library's bytes, closed with it
  string displayName;
  bool useDisplayName = false;
  void* handle = nullptr;  // the dlopen handle

  // The name a message gives the plug-in.
  const string& MessageName() const { return useDisplayName ? displayName : temporaryPath; }
};

// The plug-in whose QUILPluginMain is running; null at all other times.
// Every registration entry point records its work against it.
LoadedPlugin* CurrentPlugin();
void SetCurrentPlugin(LoadedPlugin* plugin);
// The loaded plug-ins (never freed).
Registry<LoadedPlugin>& LoadedPlugins();
// The function of row index of the plug-in's exports table (rows of three
// words, the second the function); null without a table, a plug-in or for
// a negative index.
typedef void (*PluginExport)(void);
PluginExport PluginExportedFunction(const LoadedPlugin* plugin, int32_t index);
// Makes a record, adds it as the newest and makes it current.
LoadedPlugin* PluginRecordInit(void* handle);

// Loads every plug-in of the image, then links the plug-in classes. Called
// once by RuntimeInitExternalClasses, after the built-in classes and
// functions are registered. A plug-in that cannot be installed ends the
// application (exit status 1).
void InstallPlugins();
// The loading loop alone; returns normally or ends the process.
void LoadEmbeddedPlugins();

class PluginLibraryImage;
// A plug-in's library made loadable in the image (the library QNPLUGINDIR
// holds under the name, else the carried bytes), checked and opened with
// the dynamic loader through the descriptor the check read. The handle, or
// null with the reason; the image keeps the descriptor, which must outlive
// the handle.
void* OpenPluginLibrary(const string& name, const uint8_t* library, uint32_t libraryLength,
                        PluginLibraryImage* image, string* reason);

// The parts of a 'QNPl' resource: a length byte, the library's file name,
// the library's bytes. False (with a reason) when the name is missing, runs
// past the resource, or is not a plain file name.
bool SplitPluginResource(const uint8_t* data, uint32_t size, string* name,
                         const uint8_t** library, uint32_t* libraryLength, string* reason);

typedef void* (*PluginResolver)(const char* name);
typedef void (*QUILPluginMainProc)(PluginResolver resolver);

extern "C" {
// Kept for images made for another platform; its value is not used.
void Win32InstallPlugins(int32_t value);
}
