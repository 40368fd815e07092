// Linking plug-in classes once all plug-ins are in: a class may name as its
// super class a plug-in class that was registered after it, even by
// another plug-in.
#include <vector>

#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginMembers.h"
#include "support/report/FailureReport.h"

namespace {

// The size of the header every object starts with.
constexpr int32_t kObjectHeaderSize = 24;

void LinkClass(LoadedClass* loaded) {
  loaded->linkState = kClassLinking;
  QUILclassDefinition* record = loaded->record;
  ObjectDefinition* d = loaded->definition;
  ObjectDefinition* super = nullptr;
  if (record->superName && *record->superName) {
    string superName(record->superName);
    super = PluginFindClass(superName);
    LoadedClass* superLoaded = FindLoadedClass(superName);
    if (superLoaded && superLoaded->definition == super) {
      if (superLoaded->linkState == kClassLinking) {
        // The chain of super classes runs back to this class: following it
        // would never end. The class is linked without a super class.
        string message = string("The super classes of the plug-in class ") + d->className +
                         string(" form a cycle through ") + superName;
        QNReportAssertion(__FILE__, __LINE__, "super class chain without a cycle",
                          message.CString());
        super = nullptr;
      } else if (superLoaded->linkState == kClassUnlinked) {
        LoadedPlugin* current = CurrentPlugin();
        LinkClass(superLoaded);
        SetCurrentPlugin(current);
      }
    }
  }
  SetCurrentPlugin(loaded->plugin);
  int32_t dataOffset = super ? super->objectSize : kObjectHeaderSize;
  d->super = super;
  d->objectSize = dataOffset + record->dataSize;
  record->dataOffset = dataOffset;
  // Automatic accessors address this class's own data, wherever its super
  // class makes it start.
  PluginAddProperties(d, record->properties, record->propertyCount, dataOffset, nullptr);
  PluginAddMethods(d, record->methods, record->methodCount, record->version);
  PluginAddEvents(d, record->events, record->eventCount);
  PluginAddEventInstances(d, record->eventInstances, record->eventInstanceCount);
  PluginAddInterfaces(d, record->interfaces);
  loaded->linkState = kClassLinked;
}

}  // namespace

void LinkPluginClasses(LoadedClass* stop) {
  if (CurrentPlugin()) QNReportAssertion(__FILE__, __LINE__, "!loadingPlugin");
  LoadedPlugin* current = CurrentPlugin();
  // The classes registered after stop, newest first.
  std::vector<LoadedClass*> classes;
  Registry<LoadedClass>& registry = PluginClasses();
  for (size_t i = 0; LoadedClass* c = registry.Newest(i); ++i) {
    if (c == stop) break;
    classes.push_back(c);
  }
  for (LoadedClass* c : classes)
    if (c->linkState == kClassUnlinked) c->record->dataOffset = 0;
  for (LoadedClass* c : classes)
    if (c->linkState == kClassUnlinked) LinkClass(c);
  SetCurrentPlugin(current);
}
