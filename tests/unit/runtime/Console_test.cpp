/*
 * Drives the console side of the runtime from outside: standard stream objects, the run of a
 * console application, and detaching as a daemon. The stream tests put a temporary file inside a
 * stream object, call the runtime's functions on it, then compare the strings returned or the
 * bytes left in the file. The application tests share a fixture that builds a class with its own
 * handlers, which report through globals, and resets the process-wide loop and exit status around
 * each test. The daemon test works in a forked child and gets its answer back through a pipe.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "objects/ObjectTestSupport.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ApplicationUnhandledException.h"
#include "runtime/app/ConsoleApplication.h"
#include "runtime/app/ConsoleApplicationStreams.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"

namespace {

// Uses up the caller's reference: the bytes are copied out before the unlock, since the storage
// may be gone after it.
std::string Text(stringStorage* s) {
  std::string out(stringStorage::CString(s), (size_t)stringStorage::Length(s));
  RuntimeUnlockString(s);
  return out;
}

// Flushes first so that buffered writes are in the file before it is read from the start. The int
// keeps a 0xFF byte apart from EOF, which matters for the "\xff" line below.
std::string Contents(FILE* f) {
  fflush(f);
  rewind(f);
  std::string out;
  for (int c; (c = getc(f)) != EOF;) out += (char)c;
  return out;
}

// A stream object over a temporary file in place of a standard stream.
RuntimeObject* StreamOver(ObjectDefinition* d, FILE* f) {
  RuntimeObject* stream = DefinitionNewInstance(d);
  // The file stays the test's own: each test unlocks the stream first and then closes the file
  // itself.
  reinterpret_cast<StandardStreamInstance*>(stream)->file = f;
  return stream;
}

TEST(ConsoleStreams, StandardInputReadsLinesBytesAndTheEnd) {
  FILE* f = tmpfile();
  // Both line ends are covered, and the last line has none. After two line reads "three" is left,
  // so reading 3 bytes gives "thr" and asking for 10 gives just "ee".
  fputs("one\r\ntwo\nthree", f);
  rewind(f);
  RuntimeObject* in = StreamOver(StandardInputStreamClassDefinition(), f);
  EXPECT_EQ(Text(RuntimeStdInputReadLine(in)), "one");
  EXPECT_FALSE(RuntimeStdInputEof(in));
  EXPECT_EQ(Text(RuntimeStdInputReadLine(in)), "two");
  EXPECT_EQ(Text(RuntimeStdInputRead(in, 3, nullptr)), "thr");
  EXPECT_FALSE(RuntimeStdInputEof(in));
  EXPECT_EQ(Text(RuntimeStdInputRead(in, 10, nullptr)), "ee");
  EXPECT_TRUE(RuntimeStdInputEof(in));
  EXPECT_EQ(Text(RuntimeStdInputReadLine(in)), "");
  EXPECT_EQ(Text(RuntimeStdInputRead(in, 0, nullptr)), "");
  EXPECT_FALSE(RuntimeStdInputError(in));
  EXPECT_EQ(RuntimeStdInputAsSocket(in), nullptr);
  RuntimeUnlockObject(in);
  fclose(f);
}

TEST(ConsoleStreams, AReadErrorIsReportedTruly) {
  // Reading a file opened for writing sets the error indicator, not end of file, so the empty line
  // alone would not tell the two apart.
  FILE* f = fopen("/dev/null", "w");  // not readable
  RuntimeObject* in = StreamOver(StandardInputStreamClassDefinition(), f);
  EXPECT_EQ(Text(RuntimeStdInputReadLine(in)), "");
  EXPECT_TRUE(RuntimeStdInputError(in));
  RuntimeUnlockObject(in);
  fclose(f);
}

TEST(ConsoleStreams, StandardOutputWritesUntilClosed) {
  FILE* f = tmpfile();
  RuntimeObject* out = StreamOver(StandardOutputStreamClassDefinition(), f);
  RuntimeStdOutputStreamWrite(out, string("a").Storage());
  RuntimeStdOutputStreamWriteLine(out, string("b").Storage());
  // Texts of other encodings reach the stream as UTF-8; untagged bytes as
  // they are.
  const uint16_t e_acute[] = {0xE9};
  // The length counts bytes: 2 for the single UTF-16 unit, which comes out as C3 A9.
  RuntimeStdOutputStreamWriteLine(out, string(e_acute, 2, kEncodingUTF16).Storage());
  RuntimeStdOutputStreamWriteLine(out, string("\xff", 1, kEncodingUnknown).Storage());
  RuntimeStdOutFlush(out);
  EXPECT_FALSE(RuntimeStdOutputError(out));
  EXPECT_EQ(RuntimeStdOutputAsSocket(out), nullptr);
  // Sets just the object's flag; the file itself stays open, so its contents can still be read
  // back.
  reinterpret_cast<StandardStreamInstance*>(out)->closed = 1;
  RuntimeStdOutputStreamWriteLine(out, string("dropped").Storage());
  EXPECT_EQ(Contents(f), "ab\n\xc3\xa9\n\xff\n");
  RuntimeUnlockObject(out);
  fclose(f);
}

TEST(ConsoleStreams, TheSharedStreamsAndNullObjects) {
  RuntimeObject* a = RuntimeGetStdOut();
  RuntimeObject* b = RuntimeGetStdOut();
  RuntimeObject* err = RuntimeGetStdErr();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, err);
  EXPECT_EQ(reinterpret_cast<StandardStreamInstance*>(err)->file, stderr);
  // Each get hands out a reference, so the shared output object is unlocked twice, once for a and
  // once for b.
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
  RuntimeUnlockObject(err);
  FailureCapture failures;
  RuntimeStdOutputStreamWriteLine(nullptr, nullptr);
  EXPECT_EQ(RuntimeStdInputReadLine(nullptr), nullptr);
  EXPECT_EQ(failures.conditions(), (std::vector<std::string>{"obj", "obj"}));
}

int32_t gRunResult = 0;
bool gRaiseInRun = false;
std::vector<std::string> gConsoleLog;

// Logs before raising, so the log shows that Run was entered even when it ends by an exception.
extern "C" int32_t onRun(RuntimeObject* app, void* args) {
  gConsoleLog.push_back(std::string("Run ") + stringStorage::CString(app->runtimeClass->className));
  if (gRaiseInRun) RuntimeRaiseNilObjectException();
  return gRunResult;
}

// False means the exception was not dealt with, so the runtime goes on to report it and end with a
// failure status.
extern "C" bool onConsoleUnhandled(RuntimeObject*, RuntimeObject*) {
  gConsoleLog.push_back("UnhandledException");
  return false;
}

class ConsoleAppTest : public ::testing::Test {
 protected:
  // gRunResult is not reset here; a test that installs and runs onRun sets it first.
  void SetUp() override {
    gConsoleLog.clear();
    gRaiseInRun = false;
    RuntimeResetLoopForTesting();
    RuntimeSetExitStatus(0);
    SetUnhandledExceptionHandler(RuntimeUnhandledExceptionHook);
    RuntimeClass* base = DefinitionRuntimeClass(ConsoleApplicationClassDefinition());
    consoleClass = MakeClass("Tool", base, base->instanceSize);
    // Handlers are put in by event name, whatever their position in the table.
    for (int32_t i = 0; i < consoleClass->eventCount; i++) {
      string name(consoleClass->eventTable[i].name);
      if (name.Compare(string("Run")) == 0) consoleClass->eventTable[i].handler = (void*)onRun;
      if (name.Compare(string("UnhandledException")) == 0)
        consoleClass->eventTable[i].handler = (void*)onConsoleUnhandled;
    }
  }
  void TearDown() override {
    SetUnhandledExceptionHandler(nullptr);
    RuntimeResetLoopForTesting();
    RuntimeSetExitStatus(0);
    ConsoleApplicationObjectSet(nullptr);
  }
  RuntimeClass* consoleClass = nullptr;
};

TEST_F(ConsoleAppTest, RunsResultIsTheExitStatusAndTheApplicationEnds) {
  // Differs from the 0 that SetUp stores, so a status of 3 can come from Run alone.
  gRunResult = 3;
  RuntimeObject* app = RuntimeNewObject(consoleClass);
  // The initializer makes it the console application already.
  EXPECT_EQ(ConsoleApplicationObject(), app);
  RuntimeRegisterConsoleAppObject(app, false);
  RuntimeUnlockObject(app);
  EXPECT_EQ(gConsoleLog, (std::vector<std::string>{"Run Tool"}));
  EXPECT_EQ(RuntimeExitStatus(), 3);
  EXPECT_TRUE(RuntimeQuitRequested());
}

TEST_F(ConsoleAppTest, WithoutAnObjectTheRuntimeMakesOne) {
  RuntimeRegisterConsoleAppObject(nullptr, true);
  RuntimeObject* made = ConsoleApplicationObject();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(stringStorage::CString(made->runtimeClass->className), "ServiceApplication");
  EXPECT_EQ(RuntimeExitStatus(), 0);  // no Run handler
  EXPECT_FALSE(ServiceApplicationSendDontDaemonize());
}

TEST_F(ConsoleAppTest, AnUnhandledExceptionInRunEndsWithAFailureStatus) {
  // With 0 as Run's result, a non-zero status has to come from the exception.
  gRunResult = 0;
  gRaiseInRun = true;
  RuntimeObject* app = RuntimeNewObject(consoleClass);
  testing::internal::CaptureStderr();
  RuntimeRegisterConsoleAppObject(app, false);
  std::string err = testing::internal::GetCapturedStderr();
  RuntimeUnlockObject(app);
  EXPECT_EQ(gConsoleLog, (std::vector<std::string>{"Run Tool", "UnhandledException"}));
  EXPECT_NE(err.find("An exception of class NilObjectException was not handled."),
            std::string::npos);
  EXPECT_NE(RuntimeExitStatus(), 0);
}

TEST(DaemonizeApp, TheProcessLeavesItsSessionAndTerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The detaching happens in a child, so the test runner keeps its own session and terminal.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    bool detached = DaemonizeApp(nullptr);  // the child's parent half ends here
    // The daemon: a session of its own, no controlling terminal.
    char answer[64];
    int n = snprintf(answer, sizeof answer, "%d %d %d", detached ? 1 : 0,
                     getsid(0) == getpid() ? 1 : 0, open("/dev/tty", O_RDWR) < 0 ? 1 : 0);
    if (write(fds[1], answer, (size_t)n) < 0) _exit(2);
    // _exit skips the exit handlers and stdio buffers copied from the test runner.
    _exit(0);
  }
  // With this write end closed, a daemon that dies silently makes the read return 0 instead of
  // blocking forever.
  close(fds[1]);
  int status = 0;
  // This sees the exit of the half that ends inside DaemonizeApp. The daemon is no child of the
  // test, so its result comes through the pipe.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  char answer[64] = {};
  ssize_t n = read(fds[0], answer, sizeof answer - 1);
  close(fds[0]);
  ASSERT_GT(n, 0);
  EXPECT_STREQ(answer, "1 1 1");
}

}  // namespace
