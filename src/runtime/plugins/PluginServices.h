// Small services plug-ins resolve besides the registrations: database
// engines (data sources) the database layer opens by name, defaults for
// control properties, the socket-usage mark and the argument vector.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "runtime/plugins/PluginLoader.h"
#include "support/containers/Registry.h"
#include "support/strings/String.h"

typedef RuntimeObject* (*DataSourceOpenProc)(const char* name, int32_t flags);

// One registered engine; never freed.
struct PluginDataSource {
  LoadedPlugin* plugin;  // null when none was loading
  string engineName;
  DataSourceOpenProc open;
};

Registry<PluginDataSource>& PluginDataSources();
// Opens the newest data source of that name (compared without case) with
// the two arguments; null when there is none.
RuntimeObject* OpenPluginDataSource(const string& engineName, const char* name, int32_t flags);
// The parts before and after the first "%" (either output may be null);
// without "%", the whole text and the empty string. Both keep the encoding.
void SplitAtPercent(const string& text, string* before, string* after);

extern "C" {
void RegisterDataSource(const char* engineName, DataSourceOpenProc open);
void RegisterDataSourceInterface(const char* name, void* function);
void DesignAddDataSource();
stringStorage* PluginInterpretConstantValue(stringStorage* value);
stringStorage* PluginDefaultControlFont();
stringStorage* PluginDefaultControlCaption();
int32_t PluginDefaultControlFontSize();
void PluginMarkSocketUsage();
char** QUILGetCommandLineForUnix();
}
