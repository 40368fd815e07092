/*
 * Takes an application object through registration, its open events, quitting, unhandled
 * exceptions, pollables and activation, and checks what it asked of its handlers. The extern "C"
 * handlers append to one shared call log, which the tests compare as a whole list, so a missing,
 * extra or reordered event fails. Global flags steer what the handlers answer; SetUp restores them
 * together with the loop, exit status and display flag, since all of that state outlives a single
 * test. TearDown releases the application that is still registered before it removes the hooks.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/folderitem/FolderItem.h"
#include "objects/ObjectTestSupport.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/app/ApplicationInterfaces.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ApplicationPollables.h"
#include "runtime/app/ApplicationQuit.h"
#include "runtime/app/ApplicationUnhandledException.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"

namespace {

std::vector<std::string>& Log() { return CallLog(); }

// Switches the handlers below read, and one result they write. gNestedQuitAnswer starts as true,
// so a false shows both that onCancelClose ran and that its nested quit was refused.
bool gCancelClose = false;
bool gHandled = false;
bool gQuitInHandler = false;
bool gNestedQuitAnswer = true;
// The item of the last OpenDocument event, with a reference held here so that its count can still
// be read after the event; TearDown gives it back.
RuntimeObject* gKeptItem = nullptr;

extern "C" void onOpen(RuntimeObject*) { Log().push_back("Open"); }
extern "C" void onClose(RuntimeObject*) { Log().push_back("Close"); }
extern "C" void onNewDocument(RuntimeObject*) { Log().push_back("NewDocument"); }
extern "C" void onActivate(RuntimeObject*) { Log().push_back("Activate"); }
extern "C" void onDeactivate(RuntimeObject*) { Log().push_back("Deactivate"); }
// Logs the absolute path and swaps the kept item. The new item is locked before the old one is
// unlocked, so the swap would hold even if both were the same object.
extern "C" void onOpenDocument(RuntimeObject*, RuntimeObject* item) {
  string path = string::Adopt(fileAbsolutePathGetter(item, 0));
  Log().push_back(std::string("OpenDocument ") + path.CString());
  RuntimeLockObject(item);
  RuntimeUnlockObject(gKeptItem);
  gKeptItem = item;
}
// True stops the quit, false lets it go on to Close.
extern "C" bool onCancelClose(RuntimeObject*) {
  Log().push_back("CancelClose");
  // A quit asked for while one is being decided is refused.
  gNestedQuitAnswer = ApplicationPrepareQuit();
  return gCancelClose;
}
// The answer tells whether the exception was dealt with: true lets the application go on, false
// leads to the report and the end. With gQuitInHandler the quit runs before the answer is given.
extern "C" bool onUnhandledException(RuntimeObject* app, RuntimeObject* e) {
  Log().push_back(std::string("UnhandledException ") +
                  stringStorage::CString(e->runtimeClass->className));
  if (gQuitInHandler) QN_ApplicationQuit(app);
  return gHandled;
}

// Puts a handler into the class's event table by event name; nullptr takes it out. A name the
// table does not have changes nothing and reports nothing, so a misspelt event shows up only as a
// missing log line.
void SetHandler(RuntimeClass* c, const char* event, void* handler) {
  for (int32_t i = 0; i < c->eventCount; i++)
    if (string(c->eventTable[i].name).Compare(string(event)) == 0)
      c->eventTable[i].handler = handler;
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    gCancelClose = gHandled = gQuitInHandler = false;
    gNestedQuitAnswer = true;
    RuntimeResetLoopForTesting();
    RuntimeSetExitStatus(0);
    RuntimeSetHasDisplay(true);  // the registration checks only the flag
    // With this hook in place an exception raised by a test reaches the application's
    // UnhandledException event.
    SetUnhandledExceptionHandler(RuntimeUnhandledExceptionHook);
    RuntimeClass* base = DefinitionRuntimeClass(ApplicationClassDefinition());
    ASSERT_NE(base, nullptr);
    // The subclass adds no fields, so it takes its base's instance size; with less, the base's
    // fields would not fit into its objects.
    appClass = MakeClass("TestApp", base, base->instanceSize);
    // OpenDocument is not in this list: the command line test sets or clears it for each case,
    // because its presence changes which events are sent.
    for (auto [name, handler] : std::vector<std::pair<const char*, void*>>{
             {"Open", (void*)onOpen},
             {"Close", (void*)onClose},
             {"NewDocument", (void*)onNewDocument},
             {"Activate", (void*)onActivate},
             {"Deactivate", (void*)onDeactivate},
             {"CancelClose", (void*)onCancelClose},
             {"UnhandledException", (void*)onUnhandledException}})
      SetHandler(appClass, name, handler);
  }
  // The application goes first, while its class's handlers and the exception hook are still in
  // place. The kept item is set to null so that the next test does not unlock it a second time.
  void TearDown() override {
    ApplicationObjectReleaseAtLoopEnd();
    RuntimeUnlockObject(gKeptItem);
    gKeptItem = nullptr;
    SetUnhandledExceptionHandler(nullptr);
    SetRaiseExceptionHook(nullptr);
    RuntimeResetLoopForTesting();
    RuntimeSetExitStatus(0);
    RuntimeSetHasDisplay(false);
  }
  // A new application object, registered (the runtime holds the only
  // reference) without its open events.
  RuntimeObject* Registered() {
    // Adopting takes over the reference the new object came with, so its count stays 1. The caller
    // gets a borrowed pointer and must not unlock it without locking it first.
    RuntimeObject* app = RuntimeNewObject(appClass);
    ApplicationObjectAdopt(app);
    return app;
  }
  RuntimeClass* appClass = nullptr;
};

TEST_F(ApplicationTest, ANewApplicationHasItsDefaults) {
  // Made from the definition itself rather than from appClass, and never registered, so no handler
  // of this file takes part.
  RuntimeObject* app = DefinitionNewInstance(ApplicationClassDefinition());
  EXPECT_EQ(AppAutoCloseGetter(app, 0), 1);
  EXPECT_EQ(AppBalloonHelpVisibleGetter(app, 0), 0);
  EXPECT_EQ(AppMenuBarGetter(app, 0), nullptr);
  AppAutoCloseSetter(app, 0, 0);
  EXPECT_EQ(AppAutoCloseGetter(app, 0), 0);
  // No version record in this program.
  EXPECT_EQ(AppIntegerVersionStuffGetter(app, 0), -1);
  EXPECT_EQ(AppIntegerVersionStuffGetter(app, 6), -1);
  EXPECT_EQ(AppStringVersionStuffGetter(app, 0), nullptr);
  // The executable names itself.
  RuntimeObject* exe = AppFolderItemGetter(app, 0);
  string path = string::Adopt(fileAbsolutePathGetter(exe, 0));
  EXPECT_EQ(path.CString()[0], '/');
  RuntimeUnlockObject(exe);
  // Its MDIWindow, which it lets go when it goes.
  RuntimeObject* mdi = ApplicationFields(app)->mdiWindow;
  ASSERT_NE(mdi, nullptr);
  EXPECT_STREQ(stringStorage::CString(mdi->runtimeClass->className), "MDIWindow");
  // The test's own reference keeps the MDIWindow readable after the application has gone: the
  // count is 2 with both holders and 1 once the application has released its own.
  RuntimeLockObject(mdi);
  EXPECT_EQ(mdi->refCount, 2);
  RuntimeUnlockObject(app);
  EXPECT_EQ(mdi->refCount, 1);
  RuntimeUnlockObject(mdi);

  // A null application is reported as a failure and the getter still returns; the captured texts
  // are the failed conditions, in call order.
  FailureCapture failures;
  AppAutoCloseGetter(nullptr, 0);
  AppMenuBarGetter(nullptr, 0);
  EXPECT_EQ(failures.conditions(), (std::vector<std::string>{"self", "app"}));
}

TEST_F(ApplicationTest, TheOpenEventsFollowTheCommandLine) {
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // An absolute path that names nothing: a folder at that name would be reported with
  // its trailing separator, and a shared /tmp may hold anything.
  char folder[] = "/tmp/qn-open-events-XXXXXX";
  ASSERT_NE(g_mkdtemp(folder), nullptr);
  const std::string absent = std::string(folder) + "/absent";
  // The program's name is not a document. With a handler, each further argument gives one event,
  // and a relative name is completed with the current folder: b.txt in /work becomes /work/b.txt.
  // Without a handler, arguments bring neither OpenDocument nor NewDocument.
  struct Case {
    std::vector<const char*> argv;
    bool openDocumentHandler;
    std::vector<std::string> events;
  } cases[] = {
      {{"prog"}, true, {"Open", "NewDocument"}},
      {{"prog", absent.c_str(), "b.txt"},
       true,
       {"Open", "OpenDocument " + absent, std::string("OpenDocument ") + cwd + "/b.txt"}},
      {{"prog", "one", "two"}, false, {"Open"}},
  };
  for (const Case& c : cases) {
    Log().clear();
    RuntimeSetArguments((int)c.argv.size(), const_cast<char**>(c.argv.data()));
    // This has to precede the registration, which sends the open events.
    SetHandler(appClass, "OpenDocument", c.openDocumentHandler ? (void*)onOpenDocument : nullptr);
    RuntimeObject* app = RuntimeNewObject(appClass);
    RuntimeRegisterAppObject(app);
    EXPECT_EQ(app->refCount, 2);  // the runtime took its own reference
    RuntimeUnlockObject(app);
    EXPECT_EQ(Log(), c.events) << c.argv.size() << " arguments";
    // Drops the runtime's reference, the last one, so that the next case registers a fresh
    // application.
    ApplicationObjectReleaseAtLoopEnd();
  }
  // Each document's FolderItem was released after its event.
  ASSERT_NE(gKeptItem, nullptr);
  // The one reference left is the one onOpenDocument took.
  EXPECT_EQ(gKeptItem->refCount, 1);
  // The arguments point into this test's locals, so they are cleared before those go.
  RuntimeSetArguments(0, nullptr);
  g_rmdir(folder);
}

// The log is not cleared between the two quits, so the final list holds the refused quit's
// CancelClose followed by the CancelClose and Close of the one that went through.
TEST_F(ApplicationTest, CancelCloseStopsTheQuitAndANestedQuitIsRefused) {
  RuntimeObject* app = Registered();
  gCancelClose = true;
  ApplicationQuit(app, false);
  EXPECT_FALSE(RuntimeQuitRequested());
  EXPECT_FALSE(gNestedQuitAnswer);
  EXPECT_EQ(Log(), (std::vector<std::string>{"CancelClose"}));
  gCancelClose = false;
  ApplicationQuit(app, false);
  EXPECT_TRUE(RuntimeQuitRequested());
  EXPECT_EQ(Log(), (std::vector<std::string>{"CancelClose", "CancelClose", "Close"}));
  EXPECT_EQ(ApplicationFields(app)->quitting, 0);
}

TEST_F(ApplicationTest, TheQuitStatementRaisesEndExceptionWhichEndsQuietly) {
  // The hook's lambda captures nothing, so the list it fills has to be static; it is cleared
  // because it would keep its entries if the test ran again in one process.
  static std::vector<std::string> raised;
  raised.clear();
  SetRaiseExceptionHook([](RuntimeObject* e) {
    raised.push_back(stringStorage::CString(e->runtimeClass->className));
  });
  RuntimeObject* app = Registered();
  testing::internal::CaptureStderr();
  QN_ApplicationQuit(app);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(raised, (std::vector<std::string>{"EndException"}));
  // EndException never reaches the application's handler and is not
  // reported: the application just ends, with a normal status.
  EXPECT_EQ(Log(), (std::vector<std::string>{"CancelClose", "Close"}));
  EXPECT_TRUE(RuntimeQuitRequested());
  EXPECT_EQ(err, "");
  EXPECT_EQ(RuntimeExitStatus(), 0);
}

// Outside a handler the quit statement raises EndException, as the test before shows. Here it is
// called while an exception is already being handled, so only the first exception is raised, yet
// CancelClose and Close are still sent, from inside the handler.
TEST_F(ApplicationTest, QuitFromTheUnhandledExceptionHandlerRaisesNothing) {
  static std::vector<std::string> raised;
  raised.clear();
  SetRaiseExceptionHook([](RuntimeObject* e) {
    raised.push_back(stringStorage::CString(e->runtimeClass->className));
  });
  Registered();
  gQuitInHandler = true;
  gHandled = true;
  RuntimeRaiseNilObjectException();
  EXPECT_EQ(raised, (std::vector<std::string>{"NilObjectException"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"UnhandledException NilObjectException",
                                             "CancelClose", "Close"}));
  EXPECT_TRUE(RuntimeQuitRequested());
}

// The quit needs both a running loop and AutoClose: the first pass lacks the loop, the second
// lacks AutoClose, and only the third has both.
TEST_F(ApplicationTest, TheAutomaticQuitActsOnlyWhileTheLoopRuns) {
  FailureCapture failures;
  RuntimeObject* app = Registered();
  RuntimeDoEventsOnce(false);  // as during Open: the loop is not running
  EXPECT_FALSE(RuntimeQuitRequested());
  RuntimeSetLoopRunning(true);
  AppAutoCloseSetter(app, 0, 0);
  RuntimeDoEventsOnce(false);
  EXPECT_FALSE(RuntimeQuitRequested());
  AppAutoCloseSetter(app, 0, 1);
  RuntimeDoEventsOnce(false);
  EXPECT_TRUE(RuntimeQuitRequested());
  EXPECT_EQ(Log(), (std::vector<std::string>{"CancelClose", "Close"}));
  // The automatic quit has no self of its own and reports nothing.
  EXPECT_TRUE(failures.conditions().empty());
}

TEST_F(ApplicationTest, RunLoopsOnceAndLetsTheApplicationGo) {
  // RuntimeRun works once per process, so the mark of an earlier run has to be cleared first.
  RuntimeResetRunOnce();
  RuntimeObject* app = RuntimeNewObject(appClass);
  ApplicationObjectAdopt(app);
  RuntimeLockObject(app);  // the test's own reference
  // Returns because AutoClose is on in a new application, so the running loop asks for the quit by
  // itself.
  RuntimeRun();
  EXPECT_TRUE(RuntimeQuitRequested());
  EXPECT_FALSE(RuntimeLoopRunning());
  EXPECT_EQ(ApplicationObject(), nullptr);
  EXPECT_EQ(app->refCount, 1);
  int32_t iterations = RuntimeMainLoopIterationCount();
  // Clears the first run's quit request, so that the false checked below shows that the second
  // call did not quit again. The iteration count is not cleared by this.
  RuntimeResetLoopForTesting();
  RuntimeRun();  // a second call does nothing
  EXPECT_EQ(RuntimeMainLoopIterationCount(), iterations);
  EXPECT_FALSE(RuntimeQuitRequested());
  RuntimeUnlockObject(app);
}

// gHandled stays false, so the handler is asked first and the report follows. Ending this way
// sends neither CancelClose nor Close, and the exit status is not 0. On standard error the parts
// of the report are separated by line feeds, where the explanation text itself has carriage
// returns.
TEST_F(ApplicationTest, AnUnhandledExceptionIsReportedAndEndsTheApplication) {
  Registered();
  testing::internal::CaptureStderr();
  RuntimeRaiseExceptionWithMessage(OutOfBoundsExceptionClassDefinition(), string("Index 9"), 4);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Log(), (std::vector<std::string>{"UnhandledException OutOfBoundsException"}));
  EXPECT_NE(err.find("An exception of class OutOfBoundsException was not handled.  The "
                     "application must shut down.\nException Message: Index 9\n"
                     "Exception Error Number: 4\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(RuntimeQuitRequested());
  EXPECT_NE(RuntimeExitStatus(), 0);

  // Once the application is quitting nothing more is offered or shown.
  Log().clear();
  testing::internal::CaptureStderr();
  RuntimeRaiseNilObjectException();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(Log().empty());
}

TEST_F(ApplicationTest, AHandledExceptionEndsNothing) {
  Registered();
  gHandled = true;
  testing::internal::CaptureStderr();
  RuntimeRaiseNilObjectException();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(RuntimeQuitRequested());
  EXPECT_EQ(RuntimeExitStatus(), 0);
}

// An empty message and a number of 0 are left out. The message part brings its own carriage
// return, even when no number follows. The number is written as unsigned 32 bits, so -1 reads
// 4294967295.
TEST_F(ApplicationTest, TheReportTextsNameTheClassMessageAndNumber) {
  struct Case {
    const char* message;
    int32_t number;
    const char* explanation;
  } cases[] = {
      {"", 0, ""},
      {"Gone", 0, "Exception Message: Gone\r"},
      {"", -1, "Exception Error Number: 4294967295"},
      {"A", 7, "Exception Message: A\rException Error Number: 7"},
  };
  for (const Case& c : cases) {
    RuntimeObject* e = DefinitionNewInstance(KeyNotFoundExceptionClassDefinition());
    RuntimeExceptionObject* fields = reinterpret_cast<RuntimeExceptionObject*>(e);
    fields->message = string(c.message).ExtractStringStorage();
    fields->errorNumber = c.number;
    EXPECT_STREQ(UnhandledExceptionMessage(e).CString(),
                 "An exception of class KeyNotFoundException was not handled.  The application "
                 "must shut down.");
    EXPECT_STREQ(UnhandledExceptionExplanation(e).CString(), c.explanation);
    RuntimeUnlockObject(e);
  }
}

// Adding the same object twice makes two entries with a reference each: 1 of the test and 2 of the
// entries give 3. A single removal takes both entries away and brings the count back to 1.
TEST_F(ApplicationTest, PollableObjectsHoldTheirObjectAndGoTogether) {
  RuntimeObject* app = Registered();
  RuntimeObject* thing = RuntimeNewObject(appClass);  // any object will do
  int32_t pollables = PollableListCount();
  ApplicationAddPollableObject(app, thing);
  ApplicationAddPollableObject(app, thing);
  EXPECT_EQ(thing->refCount, 3);
  EXPECT_EQ(PollableListCount(), pollables + 2);
  RuntimeDoEventsOnce(false);  // a class without _Poll is polled harmlessly
  ApplicationRemovePollableObject(app, thing);
  EXPECT_EQ(thing->refCount, 1);
  EXPECT_EQ(PollableListCount(), pollables);
  EXPECT_EQ(ApplicationPollableCount(), 0);
  // The application's end removes what is left.
  ApplicationAddPollableObject(app, thing);
  ApplicationObjectReleaseAtLoopEnd();
  EXPECT_EQ(thing->refCount, 1);
  EXPECT_EQ(PollableListCount(), pollables);
  RuntimeUnlockObject(thing);
}

// A poller whose _Poll takes itself off the list, as "App.RemovePollableObject
// Me" does, while the entry holds the only reference to it.
struct SelfRemovingPoller {
  // Has to stay the first member: the runtime's object pointer is cast to this struct and back.
  RuntimeObject header;
  int32_t polls;
};
// A poll method receives only its own object, so the application it calls is kept here.
RuntimeObject* gPollingApp = nullptr;
// Removes itself first, which drops the entry's reference. The count of 1 logged afterwards is the
// reference held for the length of the call; without it the increment below would write to freed
// memory.
extern "C" void pollerPoll(RuntimeObject* self) {
  ApplicationRemovePollableObject(gPollingApp, self);
  // Still inside its own method: the object must still be there.
  Log().push_back("polled, refCount " + std::to_string(self->refCount));
  reinterpret_cast<SelfRemovingPoller*>(self)->polls++;
}
// Logs the number of polls, so "after 1 poll" shows that destruction came after the increment at
// the end of pollerPoll, not during the removal.
extern "C" void pollerDestructor(RuntimeObject* self) {
  Log().push_back("destroyed after " +
                  std::to_string(reinterpret_cast<SelfRemovingPoller*>(self)->polls) + " poll");
}

TEST_F(ApplicationTest, APollableThatRemovesItselfLivesUntilItsPollReturns) {
  gPollingApp = Registered();
  RuntimeClass* c = MakeClass("SelfRemovingPoller", nullptr, sizeof(SelfRemovingPoller), 0, 1);
  // Static because the class's interface entry points at it, and the class may be used after this
  // function's locals have gone.
  static MethodEntry pollTable[1];
  pollTable[0] = {(void*)pollerPoll, string("_Pollable._Poll").ExtractStringStorage()};
  c->interfaces[0] = {DefinitionRuntimeClass(PollableInterfaceDefinition()), 1, pollTable};
  c->destructor = pollerDestructor;
  RuntimeObject* poller = RuntimeNewObject(c);
  ApplicationAddPollableObject(gPollingApp, poller);
  RuntimeUnlockObject(poller);  // the entry holds the only reference now
  int32_t pollables = PollableListCount();
  PollableListPollAll();
  EXPECT_EQ(Log(), (std::vector<std::string>{"polled, refCount 1", "destroyed after 1 poll"}));
  EXPECT_EQ(PollableListCount(), pollables - 1);
  EXPECT_EQ(ApplicationPollableCount(), 0);
}

// Follows the registration through a replacement, the loop's end and the object's own end.
// getAppObject hands out a reference of its own, which is why the count is 2 until it is unlocked.
TEST_F(ApplicationTest, TheRegistrationFollowsTheObjectsLife) {
  RuntimeObject* app = Registered();
  RuntimeObject* got = getAppObject();
  EXPECT_EQ(got, app);
  EXPECT_EQ(app->refCount, 2);
  RuntimeUnlockObject(got);
  // The finalizer forgets the registered object.
  RuntimeObject* other = RuntimeNewObject(appClass);
  ApplicationObjectAdopt(other);
  EXPECT_EQ(ApplicationObject(), other);
  // Forgetting an object that is not the registered one must leave the registration alone.
  ApplicationObjectForget(app);
  EXPECT_EQ(ApplicationObject(), other);
  // This reference keeps the object alive through the release below; the second adoption then
  // takes it over.
  RuntimeLockObject(other);
  ApplicationObjectReleaseAtLoopEnd();
  EXPECT_EQ(getAppObject(), nullptr);
  ApplicationObjectAdopt(other);
  RuntimeLockObject(other);
  RuntimeUnlockObject(other);
  // Drops the reference the registration owned. The object's finalizer has to clear the
  // registration, or it would keep pointing at a destroyed object.
  RuntimeUnlockObject(other);  // the last reference: finalized
  EXPECT_EQ(ApplicationObject(), nullptr);
}

// An application starts out inactive, so the first Deactivate is dropped, as is each repeat of the
// current state: five calls give two events.
TEST_F(ApplicationTest, ActivateAndDeactivateAlternate) {
  Registered();
  ApplicationSendDeactivate();
  ApplicationSendActivate();
  ApplicationSendActivate();
  ApplicationSendDeactivate();
  ApplicationSendDeactivate();
  EXPECT_EQ(Log(), (std::vector<std::string>{"Activate", "Deactivate"}));
}

}  // namespace
