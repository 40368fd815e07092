/*
 * Builds the small runtime classes that binding tests connect to one another: sources, receivers,
 * destinations and controls. They share one object layout and finalizer and differ in the methods
 * and interfaces they declare. NewProbe makes an instance by kind and gives it the name under
 * which its events appear in the shared log; plain reads and SetBoolean leave no line there.
 * Notices also run an optional callback, through which a test can act in the middle of a
 * notification. The log and the callback outlive a single test, so ResetProbes clears both, and it
 * registers the hooks that make some probes count as controls.
 */
#include "BindingProbes.h"

#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/binding/Binders.h"
#include "runtime/binding/BindingInterfaces.h"
#include "support/strings/String.h"

namespace {

std::string Name(RuntimeObject* self) { return ProbeOf(self)->name; }
void Log(RuntimeObject* self, const std::string& what) { ProbeLog().push_back(Name(self) + " " + what); }
// A probe by its name, anything else by its class's.
std::string NameOf(RuntimeObject* o) {
  if (!o) return "nil";
  std::string cls = stringStorage::CString(o->runtimeClass->className);
  // Only a probe has a name field to read, so the class name must end in "Probe" before the object
  // is treated as one. ControlProbe passes and is logged by its instance name, while Application
  // is logged as its class. Checking the size first keeps the subtraction from wrapping below
  // zero.
  bool probe = cls.size() > 5 && cls.compare(cls.size() - 5, 5, "Probe") == 0;
  return probe ? Name(o) : cls;
}

void Notified(RuntimeObject* self, const char* what) {
  Log(self, what);
  // The probe's own line is already in the log here, so anything the callback causes is logged
  // after it.
  if (ProbeOnNotify()) ProbeOnNotify()(self);
}

void PerformAction(RuntimeObject* self) { Notified(self, "PerformAction"); }
void DataChanged(RuntimeObject* self) { Notified(self, "DataChanged"); }
// Serves both the data and the action sources: each probe has one receiver list, and the log line
// does not say which kind of notice was asked for.
void AddReceiver(RuntimeObject* self, RuntimeObject* receiver) {
  Log(self, "add " + NameOf(receiver));
  ReceiverListAdd(&ProbeOf(self)->receivers, receiver);
}
void RemoveReceiver(RuntimeObject* self, RuntimeObject* receiver) {
  Log(self, "remove " + NameOf(receiver));
  ReceiverListRemove(&ProbeOf(self)->receivers, receiver);
}
bool GetBoolean(RuntimeObject* self) { return ProbeOf(self)->boolean; }
void SetBoolean(RuntimeObject* self, bool value) { ProbeOf(self)->boolean = value; }
bool DataAvailable(RuntimeObject* self) { return ProbeOf(self)->available; }
stringStorage* GetString(RuntimeObject* self) {
  // The caller is given storage of its own through a new string. Adopt would give away the
  // reference that the field still holds.
  return string(ProbeOf(self)->text).ExtractStringStorage();
}
void SetString(RuntimeObject* self, stringStorage* text) {
  // Takes hold of the new text before the old one is let go, so it survives even if both are the
  // same storage.
  string value(text);
  Log(self, "setString \"" + std::string(value.IsEmpty() ? "" : value.CString()) + "\"");
  // The adopted string is dropped at once, which releases the old text. The next line then moves
  // the new reference into the field.
  string::Adopt(ProbeOf(self)->text);
  ProbeOf(self)->text = value.ExtractStringStorage();
}
void BindList(RuntimeObject* self, RuntimeObject* data) { Log(self, "BindList " + NameOf(data)); }
// Lets go of what a probe owns, its receiver list and its text. The field is cleared so that it
// does not keep pointing at released storage.
void Finalize(RuntimeObject* self) {
  ReceiverListClear(&ProbeOf(self)->receivers);
  string::Adopt(ProbeOf(self)->text);
  ProbeOf(self)->text = nullptr;
}

constexpr ParameterSpec kObject[] = {{"receiver", ObjectClassDefinition}};
constexpr ParameterSpec kText[] = {{"Str", gStringType}};
constexpr ParameterSpec kFlag[] = {{"value", gBooleanType}};

constexpr MethodSpec kActionReceiverRows[] = {Sub("PerformAction", QN_ROUTINE(PerformAction))};
constexpr MethodSpec kDataReceiverRows[] = {Sub("DataChanged", QN_ROUTINE(DataChanged))};
constexpr MethodSpec kBooleanSourceRows[] = {
    Function("getBoolean", gBooleanType, QN_ROUTINE(GetBoolean)),
    Sub("setBoolean", kFlag, QN_ROUTINE(SetBoolean)),
    Sub("addDataNotificationReceiver", kObject, QN_ROUTINE(AddReceiver)),
    Sub("removeDataNotificationReceiver", kObject, QN_ROUTINE(RemoveReceiver)),
};
// Three roles in one table: the text, whether there is data, and the notifier pair that
// kNotifierRows holds by itself. The interfaces in kStringSourceIs are declared to match, so
// change the two together.
constexpr MethodSpec kStringSourceRows[] = {
    Function("getString", gStringType, QN_ROUTINE(GetString)),
    Function("dataAvailable", gBooleanType, QN_ROUTINE(DataAvailable)),
    Sub("addDataNotificationReceiver", kObject, QN_ROUTINE(AddReceiver)),
    Sub("removeDataNotificationReceiver", kObject, QN_ROUTINE(RemoveReceiver)),
};
constexpr MethodSpec kNotifierRows[] = {
    Sub("addDataNotificationReceiver", kObject, QN_ROUTINE(AddReceiver)),
    Sub("removeDataNotificationReceiver", kObject, QN_ROUTINE(RemoveReceiver)),
};
constexpr MethodSpec kTextDestRows[] = {Sub("setString", kText, QN_ROUTINE(SetString))};
constexpr MethodSpec kActionSourceRows[] = {
    Sub("addActionNotificationReceiver", kObject, QN_ROUTINE(AddReceiver)),
    Sub("removeActionNotificationReceiver", kObject, QN_ROUTINE(RemoveReceiver)),
};
constexpr ParameterSpec kData[] = {{"data", ObjectClassDefinition}};
constexpr MethodSpec kListDestRows[] = {Sub("BindList", kData, QN_ROUTINE(BindList))};

constexpr DefinitionGetter kActionReceiverIs[] = {ActionNotificationReceiverInterfaceDefinition};
constexpr DefinitionGetter kDataReceiverIs[] = {DataNotificationReceiverInterfaceDefinition};
constexpr DefinitionGetter kBooleanSourceIs[] = {BooleanProviderInterfaceDefinition,
                                                 DataNotifierInterfaceDefinition};
constexpr DefinitionGetter kStringSourceIs[] = {StringProviderInterfaceDefinition,
                                                DataAvailableProviderInterfaceDefinition,
                                                DataNotifierInterfaceDefinition};
constexpr DefinitionGetter kNotifierIs[] = {DataNotifierInterfaceDefinition};
constexpr DefinitionGetter kTextDestIs[] = {StringInterfaceDefinition};
constexpr DefinitionGetter kActionSourceIs[] = {ActionSourceInterfaceDefinition};
constexpr DefinitionGetter kListDestIs[] = {ListInterfaceDefinition};

// Gives every probe class the same size and finalizer, so ProbeOf and the routines above work on
// any of them.
constexpr ClassSpec ProbeClass(const char* name, DefinitionGetter getter,
                               Rows<MethodSpec> methods, Rows<DefinitionGetter> interfaces) {
  return ClassSpec(name, getter, sizeof(ProbeObject))
      .ConsoleSafe()
      .Finalizer(QN_ROUTINE(Finalize))
      .Methods(methods)
      .Interfaces(interfaces);
}

// Declared ahead because the two sides need each other: a spec holds the address of its getter,
// and the getter's body names the spec.
ObjectDefinition* ActionReceiverProbe();
ObjectDefinition* DataReceiverProbe();
ObjectDefinition* BooleanSourceProbe();
ObjectDefinition* StringSourceProbe();
ObjectDefinition* PlainNotifierProbe();
ObjectDefinition* TextDestProbe();
ObjectDefinition* ControlProbe();
ObjectDefinition* ActionSourceProbe();
ObjectDefinition* ListDestProbe();

constexpr ClassSpec kActionReceiverProbe =
    ProbeClass("ActionReceiverProbe", ActionReceiverProbe, kActionReceiverRows, kActionReceiverIs);
constexpr ClassSpec kDataReceiverProbe =
    ProbeClass("DataReceiverProbe", DataReceiverProbe, kDataReceiverRows, kDataReceiverIs);
constexpr ClassSpec kBooleanSourceProbe =
    ProbeClass("BooleanSourceProbe", BooleanSourceProbe, kBooleanSourceRows, kBooleanSourceIs);
constexpr ClassSpec kStringSourceProbe =
    ProbeClass("StringSourceProbe", StringSourceProbe, kStringSourceRows, kStringSourceIs);
constexpr ClassSpec kPlainNotifierProbe =
    ProbeClass("PlainNotifierProbe", PlainNotifierProbe, kNotifierRows, kNotifierIs);
constexpr ClassSpec kTextDestProbe =
    ProbeClass("TextDestProbe", TextDestProbe, kTextDestRows, kTextDestIs);
// Has no methods or interfaces; what makes it a control is IsControlProbe alone.
constexpr ClassSpec kControlProbe = ProbeClass("ControlProbe", ControlProbe, {}, {});
constexpr ClassSpec kActionSourceProbe =
    ProbeClass("ActionSourceProbe", ActionSourceProbe, kActionSourceRows, kActionSourceIs);
constexpr ClassSpec kListDestProbe =
    ProbeClass("ListDestProbe", ListDestProbe, kListDestRows, kListDestIs);

// The spec is a template argument, which is why the specs have to be compile-time constants.
ObjectDefinition* ActionReceiverProbe() { return DefinitionOf<kActionReceiverProbe>(); }
ObjectDefinition* DataReceiverProbe() { return DefinitionOf<kDataReceiverProbe>(); }
ObjectDefinition* BooleanSourceProbe() { return DefinitionOf<kBooleanSourceProbe>(); }
ObjectDefinition* StringSourceProbe() { return DefinitionOf<kStringSourceProbe>(); }
ObjectDefinition* PlainNotifierProbe() { return DefinitionOf<kPlainNotifierProbe>(); }
ObjectDefinition* TextDestProbe() { return DefinitionOf<kTextDestProbe>(); }
ObjectDefinition* ControlProbe() { return DefinitionOf<kControlProbe>(); }
ObjectDefinition* ActionSourceProbe() { return DefinitionOf<kActionSourceProbe>(); }
ObjectDefinition* ListDestProbe() { return DefinitionOf<kListDestProbe>(); }

bool IsControlProbe(RuntimeObject* o) {
  // Compares the exact class, so a class derived from these two would not count. Nil is answered
  // with false before its class is read.
  return o && (o->runtimeClass == DefinitionRuntimeClass(TextDestProbe()) ||
               o->runtimeClass == DefinitionRuntimeClass(ControlProbe()));
}

// The second control hook: it keeps the state for a test to read and logs the change.
void SetProbeEnabled(RuntimeObject* o, bool enabled) {
  ProbeOf(o)->enabled = enabled;
  Log(o, enabled ? "enabled" : "disabled");
}

}  // namespace

RuntimeObject* NewProbe(Probe kind, const char* name) {
  // Indexed by the value of Probe with no range check, so the order must follow that enum. A new
  // kind needs its getter at the same position.
  ObjectDefinition* (*const getters[])() = {
      ActionReceiverProbe, DataReceiverProbe, BooleanSourceProbe,
      StringSourceProbe,   PlainNotifierProbe, TextDestProbe,
      ControlProbe,        ActionSourceProbe,  ListDestProbe};
  RuntimeObject* o = DefinitionNewInstance(getters[(int)kind]());
  ProbeOf(o)->name = name;
  // dataAvailable answers true until a test changes this.
  ProbeOf(o)->available = 1;
  // Neither of the values that SetProbeEnabled writes, so a test can tell a probe whose state was
  // never set.
  ProbeOf(o)->enabled = -1;
  return o;
}

std::vector<std::string>& ProbeLog() {
  // Made on the first call and returned by reference, so callers read and clear the same list.
  static std::vector<std::string> log;
  return log;
}

std::function<void(RuntimeObject*)>& ProbeOnNotify() {
  // Starts empty, which Notified checks before calling it.
  static std::function<void(RuntimeObject*)> action;
  return action;
}

void ResetProbes() {
  ProbeLog().clear();
  ProbeOnNotify() = nullptr;
  RegisterBindingControlHooks({IsControlProbe, SetProbeEnabled});
}
