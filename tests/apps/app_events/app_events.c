/* An application as the compiler makes one: a subclass of the runtime's
 * Application class whose event table holds handlers for Open, NewDocument,
 * OpenDocument and Close, registered and run through the start-up
 * protocol. With no window open it quits by itself once the loop runs.
 * Variants through the environment:
 *   APP_NO_OPENDOC  no OpenDocument handler
 *   APP_RAISE       Open raises NilObjectException; UnhandledException
 *                   answers False
 *   APP_QUIT        Open turns AutoQuit off and quits through the Quit
 *                   statement's entry point
 *   APP_LOOP        Open adds a pollable object and starts a background
 *                   task (a Timer-less way to see the loop turning), then
 *                   runs DoEvents once; AutoQuit waits until both have been
 *                   served a few times */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));

void RuntimeRegisterAppObject(void* app);
void RuntimeRaiseException(void* e);
const QNString* fileAbsolutePathGetter(void* item, int32_t parameter);
void ApplicationAddPollableObject(void* app, void* object);
void ApplicationRemovePollableObject(void* app, void* object);
int32_t AppAutoCloseGetter(void* app, int32_t parameter);
void AppAutoCloseSetter(void* app, int32_t parameter, int32_t value);
void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);
void QN_ApplicationQuit(void* app);
int32_t AppIntegerVersionStuffGetter(void* app, int32_t index);

static void Say(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

static void* gApp;
static int32_t gPolls;

static void OnOpen(void* app);
static void OnNewDocument(void* app) { Say("NewDocument"); }
static void OnClose(void* app) { Say("Close"); }
static void OnOpenDocument(void* app, void* item) {
  const QNString* path = fileAbsolutePathGetter(item, 0);
  lib_printf("OpenDocument %s\n", path ? QN_TEXT(path) : "(nil)");
  lib_fflush(0);
  RuntimeUnlockString(path);
}
static int32_t OnUnhandledException(void* app, void* exception) {
  Say("UnhandledException");
  return 0;
}

/* The pollable: counts its polls; after three it lets the application go. */
static void Poll(void* self) {
  if (++gPolls == 3) {
    Say("polled 3 times");
    ApplicationRemovePollableObject(gApp, self);
    AppAutoCloseSetter(gApp, 0, 1);
  }
}

static RuntimeClass* PollerClass(void) {
  static MethodEntry methods[1];
  RuntimeClass* pollable = RuntimeLookupClass(QN_STRING("_Pollable"));
  RuntimeClass* c = RuntimeNewClass(0, 0, 1, 0, 0, 0);
  c->className = (QNString*)QN_STRING("Poller");
  c->instanceSize = 24;
  methods[0].routine = (void*)Poll;
  methods[0].text = (QNString*)QN_STRING("_Poll%%");
  c->interfaces[0].interfaceClass = pollable;
  c->interfaces[0].methodCount = 1;
  c->interfaces[0].methodTable = methods;
  return c;
}

static void OnOpen(void* app) {
  Say("Open");
  if (lib_getenv("APP_RAISE")) {
    void* exception = RuntimeNewObject(RuntimeLookupClass(QN_STRING("NilObjectException")));
    RuntimeRaiseException(exception);
    return;
  }
  if (lib_getenv("APP_QUIT")) {
    AppAutoCloseSetter(app, 0, 0);
    QN_ApplicationQuit(app);
    Say("after Quit");
    return;
  }
  if (lib_getenv("APP_LOOP")) {
    lib_printf("AutoQuit %d, MajorVersion %d\n", AppAutoCloseGetter(app, 0),
               AppIntegerVersionStuffGetter(app, 0));
    AppAutoCloseSetter(app, 0, 0);
    void* poller = RuntimeNewObject(PollerClass());
    ApplicationAddPollableObject(app, poller);
    RuntimeUnlockObject(poller);
    RuntimeDoEvents(0, -1);
    lib_printf("after DoEvents: polled %d\n", gPolls);
    lib_fflush(0);
  }
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* base = RuntimeLookupClass(QN_STRING("Application"));
  RuntimeClass* mine = QNSubclass(base, QN_STRING("App"));
  QNSetEventHandler(mine, "Open", (void*)OnOpen);
  QNSetEventHandler(mine, "NewDocument", (void*)OnNewDocument);
  QNSetEventHandler(mine, "Close", (void*)OnClose);
  QNSetEventHandler(mine, "UnhandledException", (void*)OnUnhandledException);
  if (!lib_getenv("APP_NO_OPENDOC")) QNSetEventHandler(mine, "OpenDocument", (void*)OnOpenDocument);
  gApp = RuntimeNewObject(mine);
  RuntimeRegisterAppObject(gApp);
  RuntimeUnlockObject(gApp);
  RuntimeRun();
  RuntimeExit();
}
