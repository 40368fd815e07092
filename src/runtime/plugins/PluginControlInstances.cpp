// The life of a plug-in control instance: the initializer, finalizer and
// pane hook every plug-in control class gets, and the setters that redraw.
#include "objects/classes/PropertyAccessors.h"
#include "runtime/plugins/PluginControls.h"
#include "support/records/Hook.h"
#include "support/report/FailureReport.h"

namespace {

ObjectDefinition* NoClass() { return nullptr; }
void NoPaneWork(RuntimeObject*) {}
void NoPane(RuntimeObject*, LoadedControl*) {}

// Each hook starts with a function that does nothing, so callers need no null test. Until real
// classes are registered, NoClass yields null.
QN_HOOK(PluginControlPaneHooks, gHooks, "RegisterPluginControlPaneHooks",
        {NoClass, NoClass, NoPaneWork, NoPane, NoPaneWork, NoPaneWork});

LoadedControl** LoadedField(RuntimeObject* ctl) {
  return (LoadedControl**)((char*)ctl + QUIL_CONTROL_LOADED_OFFSET);
}

// Only an instance laid out as a plug-in control has the field.
bool HasControlLayout(RuntimeObject* ctl) {
  return ctl && ctl->runtimeClass &&
         ctl->runtimeClass->instanceSize >= QUIL_CONTROL_DATA_OFFSET;
}

}  // namespace

// Merges into the hooks already set: a null member leaves the earlier one in place. Registering
// only invalidate, for example, keeps the other five.
void RegisterPluginControlPaneHooks(const PluginControlPaneHooks& hooks) {
  PluginControlPaneHooks h = *gHooks;
  if (hooks.controlClass) h.controlClass = hooks.controlClass;
  if (hooks.rectControlClass) h.rectControlClass = hooks.rectControlClass;
  if (hooks.invalidate) h.invalidate = hooks.invalidate;
  if (hooks.createPane) h.createPane = hooks.createPane;
  if (hooks.closePane) h.closePane = hooks.closePane;
  if (hooks.detachPane) h.detachPane = hooks.detachPane;
  gHooks.Fill(h);
}

const PluginControlPaneHooks& PluginControlPanes() { return gHooks; }

// Walks from the instance's own class up through its super classes, so an instance of a subclass
// finds the nearest plug-in control it derives from. A wrong layout or a chain without a control
// is reported and gives null.
LoadedControl* LoadedControlOfInstance(RuntimeObject* ctl) {
  if (HasControlLayout(ctl))
    for (RuntimeClass* c = ctl->runtimeClass; c; c = c->superClass)
      if (c->className)
        if (LoadedControl* loaded = FindLoadedControl(string(c->className))) return loaded;
  QNReportAssertion(__FILE__, __LINE__, "pdefn");
  return nullptr;
}

extern "C" void CustomControlConstructor(RuntimeObject* ctl) {
  LoadedControl* loaded = LoadedControlOfInstance(ctl);
  if (!loaded) return;
  *LoadedField(ctl) = loaded;
  if (loaded->behaviour && loaded->behaviour->constructor) loaded->behaviour->constructor(ctl);
}

// The order matters: the pane is closed before the plug-in's destructor takes its data apart, and
// detached only after that destructor has returned.
extern "C" void CustomControlDestructor(RuntimeObject* ctl) {
  LoadedControl* loaded = LoadedControlOfInstance(ctl);
  if (!loaded) return;
  gHooks->closePane(ctl);
  if (loaded->behaviour && loaded->behaviour->destructor) loaded->behaviour->destructor(ctl);
  gHooks->detachPane(ctl);
}

extern "C" void CustomControlCreatePane(RuntimeObject* ctl) {
  // Checked before the field is read: in a smaller instance the field could lie past the end.
  if (!HasControlLayout(ctl)) {
    QNReportAssertion(__FILE__, __LINE__, "pdefn");
    return;
  }
  LoadedControl* loaded = *LoadedField(ctl);
  // A null field falls back to the search by class name, which reports its own failure.
  if (!loaded) loaded = LoadedControlOfInstance(ctl);
  if (loaded) gHooks->createPane(ctl, loaded);
}

// Stores first and invalidates after, so a redraw finds the new value. The hook is called even
// when the value stays the same; the three setters below work alike.
extern "C" void intInvalidateSetter(RuntimeObject* o, int32_t offset, int32_t value) {
  intSetter(o, offset, value);
  gHooks->invalidate(o);
}

extern "C" void boolInvalidateSetter(RuntimeObject* o, int32_t offset, int32_t value) {
  boolSetter(o, offset, value);
  gHooks->invalidate(o);
}

extern "C" void stringInvalidateSetter(RuntimeObject* o, int32_t offset, stringStorage* value) {
  stringSetter(o, offset, value);
  gHooks->invalidate(o);
}

extern "C" void objInvalidateSetter(RuntimeObject* o, int32_t offset, RuntimeObject* value) {
  objSetter(o, offset, value);
  gHooks->invalidate(o);
}
