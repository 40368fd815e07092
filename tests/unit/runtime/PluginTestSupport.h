// A plug-in "loading" for the length of a scope: a record on the list that
// is the current plug-in, with the interface version given.
#pragma once
#include "runtime/plugins/PluginLoader.h"

struct ScopedPlugin {
  explicit ScopedPlugin(int32_t version) : plugin(PluginRecordInit(nullptr)) {
    plugin->version = version;
  }
  ~ScopedPlugin() { SetCurrentPlugin(nullptr); }
  LoadedPlugin* plugin;
};
