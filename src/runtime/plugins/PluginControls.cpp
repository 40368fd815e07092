/*
 * Turns the control records that plug-ins register into class definitions and keeps them for
 * lookup by name. PluginRegisterControl reads the version first: a version 1 record is converted
 * to the version 4 layout, records from version 3 on are used as they are, and both end in
 * Register. Register builds the definition with its members at once, without a later linking step,
 * and enters it in the registry and the name map. The pane hooks must be set before a control
 * registers, because its super class is taken from them at that moment.
 */
#include "runtime/plugins/PluginControls.h"

#include <vector>

#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginEntryTable.h"
#include "runtime/plugins/PluginMembers.h"

namespace {

constexpr int32_t kVersion1 = 1;
constexpr int32_t kFirstVersionAsItStands = 3;
// Event instances and interfaces are part of the record from this version on.
constexpr int32_t kFirstFullVersion = 4;
constexpr int32_t kConvertedDefaultSize = 100;

const PluginRedrawSetters kRedrawSetters = {
    (void*)&intInvalidateSetter, (void*)&boolInvalidateSetter, (void*)&stringInvalidateSetter,
    (void*)&objInvalidateSetter};

StringMap<LoadedControl*>& ControlMap() {
  static StringMap<LoadedControl*>* map = new StringMap<LoadedControl*>(256);
  return *map;
}

void Register(QUILcontrol* record) {
  if (!record->name || !*record->name) return;
  const PluginControlPaneHooks& panes = PluginControlPanes();
  ObjectDefinition* d = new ObjectDefinition();
  d->super = (record->flags & QUILcontrolIsControl) ? panes.controlClass()
                                                    : panes.rectControlClass();
  d->className = string(record->name);
  d->staticRows = 1;
  // A negative size would put the plug-in's data, and the record of the
  // control itself, past the end of every instance.
  int32_t dataSize = record->dataSize > 0 ? record->dataSize : 0;
  // A dataSize of 16 makes instances 16 bytes longer than QUIL_CONTROL_DATA_OFFSET; a dataSize of
  // -8 counts as 0.
  d->objectSize = dataSize + QUIL_CONTROL_DATA_OFFSET;
  // Unlike the data of a plug-in class, a control's data starts at the same offset whatever its
  // super class.
  record->dataOffset = QUIL_CONTROL_DATA_OFFSET;
  d->initializer.toc = (void*)&CustomControlConstructor;
  d->initializer.linkName = "CustomControlConstructor";
  d->finalizer.toc = (void*)&CustomControlDestructor;
  d->finalizer.linkName = "CustomControlDestructor";
  ObjectHookInstance* createPane = new ObjectHookInstance();
  createPane->eventName = string("CreatePane");
  createPane->handler = (void*)&CustomControlCreatePane;
  createPane->handlerLinkName = "CustomControlCreatePane";
  d->hookInstances = createPane;
  PluginAddProperties(d, record->properties, record->propertyCount, QUIL_CONTROL_DATA_OFFSET,
                      &kRedrawSetters);
  PluginAddMethods(d, record->methods, record->methodCount, record->version);
  PluginAddEvents(d, record->events, record->eventCount);
  // A version 3 record has no such fields, so reading them would go past its end. A converted
  // record passes the test with both left zero.
  if (record->version >= kFirstFullVersion) {
    PluginAddEventInstances(d, record->eventInstances, record->eventInstanceCount);
    PluginAddInterfaces(d, record->interfaces);
  }
  LoadedControl* loaded =
      PluginControls().Emplace(d, record, record->behaviour, CurrentPlugin());
  ControlMap().AddEntry(d->className, loaded);
}

// A version 1 record as a version 4 one: every property gets automatic
// accessors, every method the function the plug-in exports under its index.
QUILcontrol* Convert(const QUILcontrolV1* old) {
  QUILcontrol* r = new QUILcontrol();
  // Set before the methods are filled: QUILmethodRow takes the row layout from the version.
  r->version = kFirstFullVersion;
  r->name = old->name;
  r->dataSize = old->dataSize;
  r->flags = old->flags;
  r->toolbarPicture = old->toolbarPicture;
  r->toolbarPressedPicture = old->toolbarPressedPicture;
  r->defaultWidth = kConvertedDefaultSize;
  r->defaultHeight = kConvertedDefaultSize;
  // A null array or a count of 0 or less becomes an empty list, so new[] does not get a negative
  // size.
  int32_t propertyCount = old->properties && old->propertyCount > 0 ? old->propertyCount : 0;
  r->properties = propertyCount ? new QUILproperty[propertyCount]() : nullptr;
  r->propertyCount = propertyCount;
  for (int32_t i = 0; i < propertyCount; i++) {
    const QUILpropertyV1& from = old->properties[i];
    QUILproperty& to = r->properties[i];
    to.group = from.group;
    to.name = from.name;
    to.type = from.type;
    to.flags = from.flags;
    to.getter = QUILautomaticAccessor;
    to.setter = QUILautomaticAccessor;
    to.param = from.param;
  }
  // Rows of a version 4 record are 12 bytes: only the first three fields
  // of each are written.
  int32_t methodCount = old->methods && old->methodCount > 0 ? old->methodCount : 0;
  // Three 32-bit words a row: 5 methods take 15 words, 60 bytes. Rows are then reached through
  // QUILmethodRow, as plain indexing would step by the full struct.
  r->methods = methodCount ? (QUILmethodDefinition*)new uint32_t[methodCount * 3]() : nullptr;
  r->methodCount = methodCount;
  for (int32_t i = 0; i < methodCount; i++) {
    QUILmethodDefinition* to = QUILmethodRow(r->methods, r->version, i);
    // The index is resolved against the current plug-in, so a record has to be converted while its
    // own plug-in is the current one.
    to->function = PluginExportedFunction(CurrentPlugin(), old->methods[i].exportIndex);
    to->setter = nullptr;
    to->declaration = old->methods[i].declaration;
  }
  // Shared with the old record, not copied, so the plug-in's arrays must outlive the conversion.
  r->events = old->events;
  r->eventCount = old->eventCount;
  r->behaviour = old->behaviour;
  return r;
}

}  // namespace

Registry<LoadedControl>& PluginControls() {
  static Registry<LoadedControl>* registry = new Registry<LoadedControl>;
  return *registry;
}

LoadedControl* FindLoadedControl(const string& name) {
  LoadedControl* loaded = nullptr;
  return ControlMap().GetEntry(name, &loaded) ? loaded : nullptr;
}

void PluginControlsAddEntries(PluginEntryTableBuilder* builder) {
  PluginControls().ForEachNewestFirst([&](LoadedControl* c) {
    QUILcontrol* r = c->record;
    string owner(r->name);
    builder->AddProperties(owner, r->properties, r->propertyCount);
    builder->AddMethods(owner, r->methods, r->methodCount, r->version);
    if (r->version >= kFirstFullVersion)
      builder->AddEventInstances(owner, r->eventInstances, r->eventInstanceCount);
  });
}

extern "C" void PluginRegisterControl(void* record) {
  if (!record) return;
  // Both layouts begin with the version, so it can be read before the layout is known. Version 2
  // matches neither branch and registers nothing.
  int32_t version = *(const int32_t*)record;
  if (version == kVersion1) {
    QUILcontrolV1* old = (QUILcontrolV1*)record;
    QUILcontrol* converted = Convert(old);
    Register(converted);
    // Register wrote the offset into the converted record only, while the plug-in holds the old
    // one.
    old->dataOffset = converted->dataOffset;
  } else if (version >= kFirstVersionAsItStands) {
    Register((QUILcontrol*)record);
  }
}
