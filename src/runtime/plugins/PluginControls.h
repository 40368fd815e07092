// Controls that plug-ins add to the class library: each QUILcontrol record
// becomes a class definition whose super class is Control or RectControl,
// whose instances carry the plug-in's data from byte 104 on, and whose
// pane forwards its events to the record's behaviour callbacks.
//
// The control classes and panes belong to the windows layer, above this
// one: it fills PluginControlPaneHooks at start-up. Until then plug-in
// controls have no super class and no pane.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/plugins/QUILRecords.h"
#include "support/containers/Registry.h"
#include "support/strings/StringMap.h"

// One registered control; never freed.
class PluginEntryTableBuilder;

struct LoadedControl {
  ObjectDefinition* definition;
  QUILcontrol* record;  // a version 1 record's converted copy
  QUILcontrolBehaviour* behaviour;
  LoadedPlugin* plugin;  // null when registered outside a plug-in's start
};

// What the windows layer does for plug-in controls. A null member keeps
// its default, which acts as if no control had a pane.
struct PluginControlPaneHooks {
  // The super classes of plug-in controls (flag 0x4 picks Control).
  ObjectDefinition* (*controlClass)();
  ObjectDefinition* (*rectControlClass)();
  // Redraws the control's pane, its bounds grown by 4 pixels on each side,
  // when the control has a pane.
  void (*invalidate)(RuntimeObject* control);
  // Makes the control's custom pane from its bounds and parent, stores it as
  // the control's pane and attaches it to the window's pane when there is one.
  void (*createPane)(RuntimeObject* control, LoadedControl* loaded);
  // Closes the control's pane when it has one that is not closing yet.
  void (*closePane)(RuntimeObject* control);
  // Clears the pane's link to its owner when the pane still names the control.
  void (*detachPane)(RuntimeObject* control);
};
void RegisterPluginControlPaneHooks(const PluginControlPaneHooks& hooks);
const PluginControlPaneHooks& PluginControlPanes();

// Newest last; a name registered twice stays on the list twice.
Registry<LoadedControl>& PluginControls();
// The control registered last under that name (compared without case).
LoadedControl* FindLoadedControl(const string& name);
// Adds the composite names of every registered control's members to the
// plug-in entry table, newest first (the table adds them after the classes).
void PluginControlsAddEntries(PluginEntryTableBuilder* builder);
// The registered control an instance belongs to: the first class of its
// chain that is a plug-in control. Null (and reported as "pdefn") when none.
LoadedControl* LoadedControlOfInstance(RuntimeObject* control);

extern "C" {
// Registers the record by its version: 1 is converted first, 3 and later
// are taken as they stand, others are ignored.
void PluginRegisterControl(void* record);
void CustomControlConstructor(RuntimeObject* ctl);
void CustomControlDestructor(RuntimeObject* ctl);
void CustomControlCreatePane(RuntimeObject* ctl);
// The generic setters followed by a redraw of the control's pane.
void intInvalidateSetter(RuntimeObject* o, int32_t offset, int32_t value);
void boolInvalidateSetter(RuntimeObject* o, int32_t offset, int32_t value);
void stringInvalidateSetter(RuntimeObject* o, int32_t offset, stringStorage* value);
void objInvalidateSetter(RuntimeObject* o, int32_t offset, RuntimeObject* value);
}
