// The binders' entry points.
#include "runtime/binding/Binders.h"

#include "objects/core/ObjectRef.h"
#include "objects/core/WeakReferences.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/InterfaceCall.h"
#include "support/records/Hook.h"
#include "support/strings/String.h"

namespace {

// The defaults answer that no object is a control and set nothing, so SetEnabled can call through
// the hook before the controls layer has registered.
QN_HOOK(BindingControlHooks, gControls, "RegisterBindingControlHooks",
        {[](RuntimeObject*) { return false; }, [](RuntimeObject*, bool) {}});
// Unlike the control hooks this one has no default, so it is tested before each call.
QN_HOOK(DataSourceTaker, gDataSourceTaker, "SetDataSourceTaker");

BinderObject* Binder(RuntimeObject* binder) { return reinterpret_cast<BinderObject*>(binder); }

using Notify = void(RuntimeObject* notifier, RuntimeObject* receiver);

// A nil source, or one that is no dataNotifier, yields no operation and is passed over.
void CallDataNotifier(RuntimeObject* source, const char* name, RuntimeObject* binder) {
  if (auto call = InterfaceOperation<Notify>(source, DataNotifierInterfaceDefinition(), name))
    call(source, binder);
}

// Only a control has an Enabled to set: any other destination (or none)
// is left alone.
void SetEnabled(RuntimeObject* dest, bool enabled) {
  if (dest && gControls->isControl(dest)) gControls->setEnabled(dest, enabled);
}

// The shape of enablingBinder's and stringBinder's bind: off the old
// source's data receivers, onto the new one's, then one reload.
void Bind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest,
          void (*reload)(RuntimeObject*)) {
  if (!binder) return;
  // The old source's receiver list may hold the last reference to the binder; this one keeps it
  // alive through the removal below.
  ObjectRef hold(binder);
  BinderObject* b = Binder(binder);
  // A source freed since the last bind is already gone from the binder
  // (and took its receiver list, and the binder with it, along).
  if (RuntimeObject* old = b->source) CallDataNotifier(old, "removeDataNotificationReceiver", binder);
  // Both slots are set before the reload, which reads source and dest from the binder and not from
  // these parameters. Binding the same source again leaves one entry in its list, since the
  // removal came first.
  RuntimeWeakSet(&b->source, source);
  RuntimeWeakSet(&b->dest, dest);
  if (source) CallDataNotifier(source, "addDataNotificationReceiver", binder);
  reload(binder);
}

}  // namespace

void RegisterBindingControlHooks(const BindingControlHooks& hooks) { gControls.Fill(hooks); }

void SetDataSourceTaker(DataSourceTaker taker) { gDataSourceTaker.Set(taker); }

extern "C" {

// The slots are cleared while the binder's memory is still valid, as the weak references point
// into it. No removal from the source's list is needed: that list holds the binder, so a listed
// binder is not finalized.
void BinderFinalizer(RuntimeObject* binder) {
  RuntimeWeakSet(&Binder(binder)->source, nullptr);
  RuntimeWeakSet(&Binder(binder)->dest, nullptr);
}

void enablingBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest) {
  Bind(binder, source, dest, enablingBinderReload);
}

void stringBinderBind(RuntimeObject* binder, RuntimeObject* source, RuntimeObject* dest) {
  Bind(binder, source, dest, stringBinderReload);
}

// With no source, or one without getBoolean, the flag stays false, so binding to nil disables the
// control.
void enablingBinderReload(RuntimeObject* binder) {
  if (!binder) return;
  ObjectRef hold(binder);
  // Source and dest are held for the whole reload, because the operations called on them run their
  // own code, which could otherwise free either one midway.
  ObjectRef source(Binder(binder)->source), dest(Binder(binder)->dest);
  bool flag = false;
  if (auto get = InterfaceOperation<bool(RuntimeObject*)>(
          source.Get(), BooleanProviderInterfaceDefinition(), "getBoolean"))
    flag = get(source.Get());
  SetEnabled(dest.Get(), flag);
}

void stringBinderReload(RuntimeObject* binder) {
  if (!binder) return;
  ObjectRef hold(binder);
  ObjectRef source(Binder(binder)->source), dest(Binder(binder)->dest);
  string value;
  // Availability starts as true, the opposite of the enabling binder's flag: a source that gives
  // "abc" but has no dataAvailable puts "abc" in the destination and leaves it enabled.
  bool available = true;
  if (auto get = InterfaceOperation<stringStorage*(RuntimeObject*)>(
          source.Get(), StringProviderInterfaceDefinition(), "getString"))
    value = string::Adopt(get(source.Get()));
  if (auto get = InterfaceOperation<bool(RuntimeObject*)>(
          source.Get(), DataAvailableProviderInterfaceDefinition(), "dataAvailable"))
    available = get(source.Get());
  if (auto set = InterfaceOperation<void(RuntimeObject*, stringStorage*)>(
          dest.Get(), StringInterfaceDefinition(), "setString")) {
    set(dest.Get(), value.Storage());
    // The taker is offered only a destination that has setString, and only after the text is in
    // place.
    if (gDataSourceTaker) gDataSourceTaker(dest.Get(), source.Get());
  }
  SetEnabled(dest.Get(), available);
}

// The destination itself joins the source's action receivers, so later actions reach it without
// passing through the binder, whose slots stay untouched.
void actionBinderBind(RuntimeObject*, RuntimeObject* source, RuntimeObject* dest) {
  if (auto add = InterfaceOperation<Notify>(source, ActionSourceInterfaceDefinition(),
                                            "addActionNotificationReceiver"))
    add(source, dest);
}

// Here the call runs the other way round: the operation belongs to the destination, and the source
// is its argument.
void listBinderBind(RuntimeObject*, RuntimeObject* source, RuntimeObject* dest) {
  if (auto bindList = InterfaceOperation<void(RuntimeObject*, RuntimeObject*)>(
          dest, ListInterfaceDefinition(), "BindList"))
    bindList(dest, source);
}

}  // extern "C"
