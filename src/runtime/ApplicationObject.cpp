#include "runtime/ApplicationObject.h"

namespace {
RuntimeObject* gApplication = nullptr;
RuntimeObject* gConsoleApplication = nullptr;
}  // namespace

RuntimeObject* ApplicationObject() { return gApplication; }

void ApplicationObjectAdopt(RuntimeObject* app) {
  RuntimeObject* old = gApplication;
  gApplication = app;
  if (old && old != app) RuntimeUnlockObject(old);
}

void ApplicationObjectForget(RuntimeObject* app) {
  if (app && app == gApplication) gApplication = nullptr;
}

void ApplicationObjectReleaseAtLoopEnd() {
  // The pointer is cleared first: the release may finalize the object, and
  // nothing may reach it through the registration after the loop.
  RuntimeObject* app = gApplication;
  gApplication = nullptr;
  if (app) RuntimeUnlockObject(app);
}

RuntimeObject* ConsoleApplicationObject() { return gConsoleApplication; }

void ConsoleApplicationObjectSet(RuntimeObject* app) {
  if (app == gConsoleApplication) return;
  if (app) RuntimeLockObject(app);
  RuntimeObject* old = gConsoleApplication;
  gConsoleApplication = app;
  if (old) RuntimeUnlockObject(old);
}

extern "C" RuntimeObject* getAppObject() {
  if (gApplication) RuntimeLockObject(gApplication);
  return gApplication;
}
