#include "runtime/plugins/PluginServices.h"

#include <string.h>

#include <vector>

#include "runtime/core/RuntimeMain.h"

Registry<PluginDataSource>& PluginDataSources() {
  static Registry<PluginDataSource>* registry = new Registry<PluginDataSource>;
  return *registry;
}

RuntimeObject* OpenPluginDataSource(const string& engineName, const char* name, int32_t flags) {
  Registry<PluginDataSource>& sources = PluginDataSources();
  for (size_t i = 0; PluginDataSource* s = sources.Newest(i); ++i)
    if (s->engineName.Compare(engineName) == 0) return s->open ? s->open(name, flags) : nullptr;
  return nullptr;
}

void SplitAtPercent(const string& text, string* before, string* after) {
  const char* c = text.CString();
  const char* percent = strchr(c, '%');
  int32_t at = percent ? (int32_t)(percent - c) : text.Length();
  if (before) *before = left(text, at);
  if (after) *after = percent ? mid(text, at + 1) : string();
}

extern "C" void RegisterDataSource(const char* engineName, DataSourceOpenProc open) {
  PluginDataSources().Emplace(CurrentPlugin(), string(engineName), open);
}

// Nothing on this platform uses these two.
extern "C" void RegisterDataSourceInterface(const char* name, void* function) {}
extern "C" void DesignAddDataSource() {}

extern "C" stringStorage* PluginInterpretConstantValue(stringStorage* value) {
  return RuntimeLockString(value);
}

extern "C" stringStorage* PluginDefaultControlFont() {
  return string("System").ExtractStringStorage();
}

extern "C" stringStorage* PluginDefaultControlCaption() {
  return string("Untitled").ExtractStringStorage();
}

extern "C" int32_t PluginDefaultControlFontSize() { return 12; }

extern "C" void PluginMarkSocketUsage() {
  if (LoadedPlugin* plugin = CurrentPlugin()) plugin->usesSockets = 1;
}

extern "C" char** QUILGetCommandLineForUnix() {
  // Built once, with the null pointer that ends every argument vector.
  static std::vector<char*>* arguments = [] {
    auto* v = new std::vector<char*>();
    for (int32_t i = 0; i < RuntimeArgumentCount(); i++)
      v->push_back(const_cast<char*>(RuntimeArgument(i)));
    v->push_back(nullptr);
    return v;
  }();
  return arguments->data();
}
