#include "runtime/core/ApplicationObject.h"

#include "objects/core/ObjectRef.h"

namespace {

// Never destroyed: an object still held when the process ends is not
// released from a static destructor.
ObjectRef& Application() {
  static ObjectRef* held = new ObjectRef;
  return *held;
}

ObjectRef& ConsoleApplication() {
  static ObjectRef* held = new ObjectRef;
  return *held;
}

}  // namespace

RuntimeObject* ApplicationObject() { return Application().Get(); }

void ApplicationObjectAdopt(RuntimeObject* app) {
  // The same object again keeps the reference it already had; the one
  // passed in is not dropped (registering twice has always kept both).
  if (app == Application().Get()) return;
  Application() = ObjectRef::Adopt(app);
}

void ApplicationObjectForget(RuntimeObject* app) {
  // Its finalizer runs: the reference is gone already, nothing to unlock.
  if (app && app == Application().Get()) Application().Release();
}

void ApplicationObjectReleaseAtLoopEnd() {
  // The reference is cleared before the release, which may finalize the
  // object: nothing may reach it through the registration after the loop.
  Application().Reset();
}

RuntimeObject* ConsoleApplicationObject() { return ConsoleApplication().Get(); }

void ConsoleApplicationObjectSet(RuntimeObject* app) {
  if (app == ConsoleApplication().Get()) return;
  ConsoleApplication() = ObjectRef(app);
}

extern "C" RuntimeObject* getAppObject() { return Application().Extract(); }
