// The debugging session without a program image: commands, replies and
// stops over a link whose other end the test plays (a socket pair).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "objects/core/ObjectRecords.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/DebuggerStopHolds.h"
#include "runtime/threads/ThreadScheduler.h"
#include "support/memory/Memory.h"

namespace {

std::string Hex(const void* address) { return DebuggerHex32((uint32_t)(uintptr_t)address); }

class DebuggerSession : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    IPCSocketConnection* link = new IPCSocketConnection("/nonexistent/unused");
    link->Socket().Adopt(fds[0]);
    DebuggerSetLink(SmartRef<DebuggerConnection>(link));
    mPeer = fds[1];
  }
  void TearDown() override {
    DebuggerSetLink(SmartRef<DebuggerConnection>());
    close(mPeer);
    Command("BRLA", "00000000");
    gDebugger.stepMode = QN_DEBUG_STEP_NONE;
    gDebugger.stepFrame = gDebugger.currentFrame = nullptr;
    gDebugger.trapExceptions = 0;
    gDebugger.breakRequested = false;
    gDebugger.watchedObjects.clear();
    gDebugger.watchedArrays.clear();
  }

  bool Command(const std::string& command, const std::string& argument = "") {
    return DebuggerHandleCommand(command, argument);
  }
  void PeerSend(const std::string& line) {
    std::string bytes = line + "\r";
    ASSERT_EQ(write(mPeer, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  // The lines the program sent, once the link has been served.
  std::vector<std::string> Received() {
    PollableListPollAll();
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(mPeer, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) bytes.append(buffer, n);
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = bytes.find('\r', start)) != std::string::npos) {
      lines.push_back(bytes.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  std::string Reply(const std::string& command, const std::string& argument = "") {
    Command(command, argument);
    std::vector<std::string> lines = Received();
    return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines)";
  }

  int mPeer = -1;
};

TEST_F(DebuggerSession, CommandsSayWhetherTheProgramGoesOn) {
  struct Case {
    const char* command;
    const char* argument;
    bool resumes;
    int32_t stepMode;
  } cases[] = {
      {"RUN", "", true, QN_DEBUG_STEP_NONE},    {"STEP", "", true, QN_DEBUG_STEP_INTO},
      {"step", "", true, QN_DEBUG_STEP_INTO},   {"STEPOVER", "", true, QN_DEBUG_STEP_OVER},
      {"StepOut", "", true, QN_DEBUG_STEP_OUT}, {"BREAK", "", true, QN_DEBUG_STEP_INTO},
      {"BRLA", "00000010", false, -1},          {"NOSUCHCOMMAND", "1", false, -1},
      {"SwitchToDebugger", "", false, -1},      {"GetHWND", "", false, -1},
      {"TRAP", "01", false, -1},
  };
  for (const Case& c : cases) {
    gDebugger.stepMode = -1;
    EXPECT_EQ(Command(c.command, c.argument), c.resumes) << c.command;
    EXPECT_EQ(gDebugger.stepMode, c.stepMode) << c.command;
  }
  EXPECT_TRUE(gDebugger.breakRequested);
  EXPECT_EQ(gDebugger.trapExceptions, 1);
  Command("RUN");
  EXPECT_FALSE(gDebugger.breakRequested);
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(Reply("PID"), "PID ");
  gDebugger.toc = 0x804A000;
  EXPECT_EQ(Reply("toc"), "TOC 0804A000");
}

TEST_F(DebuggerSession, MemoryViewsAndWritesNeverTouchABadAddress) {
  uint32_t word = 42;
  uint64_t wide = 0x0102030405060708ull;
  std::string w = Hex(&word), l = Hex(&wide);
  EXPECT_EQ(Reply("DW", w), "VAL32 " + w + " 0000002A");
  EXPECT_EQ(Reply("DH", w), "VAL16 " + w + " 002A");
  EXPECT_EQ(Reply("DL", l), "VAL64 " + l + " 0102030405060708");
  Command("SW", w + " 0000002B");
  Command("SB", w + " FF");
  EXPECT_EQ(word, 0xFFu);
  Command("SL", l + " 1112131415161718");
  EXPECT_EQ(wide, 0x1112131415161718ull);
  Command("SH", w + " zz");  // not a number: nothing written
  EXPECT_EQ(word, 0xFFu);

  for (const char* view : {"DB", "DH", "DW", "DL", "DS"}) {
    std::string reply = Reply(view, "00000000");
    EXPECT_EQ(reply.substr(reply.find(' ')), " 00000000") << view;
  }
  for (const char* write : {"SB", "SH", "SW", "SL"}) Command(write, "00000000 01");
  Command("SS", "00000000 00000600:61");
  EXPECT_EQ(Reply("PID"), "PID ");
}

TEST_F(DebuggerSession, StringVariablesAreShownAndReplaced) {
  stringStorage* variable = string("hello").ExtractStringStorage();
  stringStorage* old = RuntimeLockString(variable);  // the test keeps one
  std::string at = Hex(&variable);
  EXPECT_EQ(Reply("DS", at), "VALS " + at + " 00000600:68656C6C6F");
  Command("SS", at + " 08000100:C3A9");
  EXPECT_NE(variable, old);
  EXPECT_EQ(old->mRefCount, 1);  // the variable's reference was released
  EXPECT_EQ(variable->mEncoding, (uint32_t)kEncodingUTF8);
  EXPECT_EQ(Reply("DS", at), "VALS " + at + " 08000100:C3A9");
  RuntimeUnlockString(old);
  RuntimeUnlockString(variable);
}

TEST_F(DebuggerSession, TheBreakpointTableIsCheckedAgainstItsLength) {
  FailureCapture failures;
  Command("BR", "00000001");  // no table yet
  Command("BRLA", "00000004");
  Command("BR", "00000003");
  Command("BR", "00000004");
  Command("BRC", "FFFFFFFF");
  EXPECT_EQ(failures.Count("breakline >= 0 && breakline < sBreakpointsLen"), 3);
  ASSERT_EQ(gDebugger.breakpointsLength, 4);
  EXPECT_EQ(gDebugger.breakpoints[3], 1);
  Command("BRC", "00000003");
  EXPECT_EQ(gDebugger.breakpoints[3], 0);
  Command("BRLA", "80000000");  // reads as negative: an empty table
  EXPECT_EQ(gDebugger.breakpointsLength, 0);
  FailAllocationAfter(1);  // a table that memory cannot hold
  Command("BRLA", "00000100");
  FailAllocationAfter(0);
  EXPECT_EQ(gDebugger.breakpointsLength, 0);
  EXPECT_TRUE(failures.Saw("sBreakpoints"));
  // More lines than any program has: reported, no table (nothing the size
  // of it is made).
  int reported = failures.Count("sBreakpoints");
  Command("BRLA", DebuggerHex32(kDebuggerMostLines + 1));
  EXPECT_EQ(gDebugger.breakpointsLength, 0);
  EXPECT_EQ(gDebugger.breakpoints, nullptr);
  EXPECT_EQ(failures.Count("sBreakpoints"), reported + 1);
  Command("BRLA", DebuggerHex32(kDebuggerMostLines));
  EXPECT_EQ(gDebugger.breakpointsLength, kDebuggerMostLines);
}

// Records what was held at the moment the stop loop took its holds.
bool gSwitchingHeldAtStop = false, gTimersHeldAtStop = false;
int gHolds = 0, gReleases = 0;

TEST_F(DebuggerSession, AStatementStopsAtItsBreakpointUntilTheProgramMayGoOn) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterDebuggerStopHold(
        kStopHoldSocketEvents,
        [] {
          gHolds++;
          gSwitchingHeldAtStop = ThreadSwitchingHeld();
          gTimersHeldAtStop = RuntimeTimersSuspended();
        },
        [] { gReleases++; });
  }
  gHolds = gReleases = 0;
  Command("BRLA", "00000004");
  Command("BR", "00000002");
  RuntimeDebuggerEntry(1);
  RuntimeDebuggerEntry(9);  // beyond the table: never looked up
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(gHolds, 0);

  // The environment's commands arrive while the program is stopped; a view
  // sent right behind RUN does not keep it stopped.
  PeerSend("DW 00000000");
  PeerSend("RUN");
  PeerSend("PID");
  RuntimeDebuggerEntry(2);
  EXPECT_EQ(Received(), (std::vector<std::string>{"BREAK 00000002", "VAL32 00000000", "PID "}));
  EXPECT_EQ(gHolds, 1);
  EXPECT_EQ(gReleases, 1);
  EXPECT_TRUE(gSwitchingHeldAtStop);
  EXPECT_TRUE(gTimersHeldAtStop);
  EXPECT_FALSE(ThreadSwitchingHeld());
  EXPECT_FALSE(RuntimeTimersSuspended());

  // What was held before the stop stays held after it.
  ThreadHoldSwitching();
  PeerSend("RUN");
  RuntimeDebuggerEntry(2);
  EXPECT_TRUE(ThreadSwitchingHeld());
  EXPECT_FALSE(RuntimeTimersSuspended());
  ThreadReleaseSwitching();
}

TEST_F(DebuggerSession, ALinkClosedWhileStoppedEndsTheProgram) {
  // No command can let the program go on once the link is closed, whatever
  // closed it.
  EXPECT_EXIT(
      {
        RegisterDebuggerStopHold(kStopHoldSerialPolls, [] { gDebugger.link->Close(); }, nullptr);
        Command("STEP");
        RuntimeDebuggerEntry(1);
      },
      ::testing::ExitedWithCode(QN_DEBUG_EXIT_STATUS), "");
}

TEST_F(DebuggerSession, RaisedExceptionsTrapButTheQuitStatementsDoesNot) {
  RuntimeObject* nil = DefinitionNewInstance(NilObjectExceptionClassDefinition());
  RuntimeObject* end = DefinitionNewInstance(EndExceptionClassDefinition());
  DebuggerTrap(nil);  // TRAP 00: exceptions pass
  Command("TRAP", "01");
  DebuggerTrap(end);
  EXPECT_TRUE(Received().empty());
  PeerSend("RUN");
  DebuggerTrap(nil);
  EXPECT_EQ(Received(), (std::vector<std::string>{"TRAP NilObjectException"}));
  RuntimeUnlockObject(nil);
  RuntimeUnlockObject(end);
}

TEST_F(DebuggerSession, WatchedObjectsAndArraysAreToldOnceWhenTheyGo) {
  int object = 0, other = 0, array = 0;
  Command("OWLS", Hex(&object));
  Command("OWLS", Hex(&object));
  Command("OWLS", Hex(&other));
  Command("OWLR", Hex(&other));
  Command("OWLS", "00000000");
  Command("AWLS", Hex(&array));
  DebuggerObjectDestroyed((RuntimeObject*)&other);
  DebuggerObjectDestroyed((RuntimeObject*)&object);
  DebuggerObjectDestroyed((RuntimeObject*)&object);
  DebuggerArrayFreed(&array);
  char odn[32], adn[32];
  snprintf(odn, sizeof odn, "ODN %X", (unsigned)(uintptr_t)&object);
  snprintf(adn, sizeof adn, "ADN %X", (unsigned)(uintptr_t)&array);
  EXPECT_EQ(Received(), (std::vector<std::string>{odn, adn}));
}

// The environment can name any aligned address: the lists take no more than
// their bound, and still take what is in them away.
TEST_F(DebuggerSession, TheWatchListsHoldNoMoreThanTheirBound) {
  for (uint32_t i = 1; i <= kDebuggerMostWatched + 10; ++i) {
    Command("OWLS", DebuggerHex32(i * 16));
    Command("AWLS", DebuggerHex32(i * 16));
  }
  EXPECT_EQ(gDebugger.watchedObjects.size(), kDebuggerMostWatched);
  EXPECT_EQ(gDebugger.watchedArrays.size(), kDebuggerMostWatched);
  Command("OWLR", DebuggerHex32(16));
  Command("OWLS", DebuggerHex32(0x100000));
  EXPECT_EQ(gDebugger.watchedObjects.back(), (RuntimeObject*)(uintptr_t)0x100000);
}

TEST_F(DebuggerSession, AStackCrawlAlwaysEnds) {
  gDebugger.currentFrame = nullptr;
  EXPECT_EQ(Reply("SC"), "SC ");
  // Frames outside the program's code (the test's own) are not reported.
  gDebugger.currentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  EXPECT_EQ(Reply("SC"), "SC ");
}

TEST_F(DebuggerSession, ObjectViewsOfNilOrUnreadableAddresses) {
  RuntimeObject* nothing = nullptr;
  std::string at = Hex(&nothing);
  EXPECT_EQ(Reply("DO", at), "VALO " + at + " 00000000");
  EXPECT_EQ(Reply("DV", at), "VALV " + at + " 00000000");
  EXPECT_EQ(Reply("DOC", "00000010"), "VALOC 00000010");
  EXPECT_EQ(Reply("DABB", "00000010"), "VALABB 00000010");
  // Records that are no arrays are never called into: an object (whose
  // class record reads like an operation table) and a view whose inner
  // array is not one.
  RuntimeObject* object = DefinitionNewInstance(NilObjectExceptionClassDefinition());
  std::string o = Hex(object);
  EXPECT_EQ(Reply("DABB", o), "VALABB " + o);
  RuntimeArrayCastWrapper view = {1, ArrayViewDescriptor(), nullptr,
                                  reinterpret_cast<RuntimeArray*>(object), nullptr};
  EXPECT_EQ(Reply("DABB", Hex(&view)), "VALABB " + Hex(&view));
  RuntimeUnlockObject(object);
  // Address 0 and nil objects get no reply at all.
  for (const char* view : {"DO", "DV", "DOC", "DABB"}) Command(view, "00000000");
  Command("DPVI", "00000000 ErrorNumber 00000018");
  Command("DPVI", "00000010 ErrorNumber 00000018");  // not a live object
  EXPECT_TRUE(Received().empty());
}

// An object address that is not aligned as objects are is refused before
// anything is read through it (not even a member's address is computed):
// even a copy of a real object's header there has no class to show.
TEST_F(DebuggerSession, MisalignedObjectAddressesAreRefused) {
  RuntimeObject* object = DefinitionNewInstance(NilObjectExceptionClassDefinition());
  alignas(8) static uint8_t bytes[sizeof(RuntimeObject) + 8];
  memcpy(bytes + 1, object, sizeof(RuntimeObject));
  std::string aligned = Hex(object), misaligned = Hex(bytes + 1);
  ASSERT_NE(Reply("DOC", aligned), "VALOC " + aligned) << "an aligned object shows its class";
  EXPECT_EQ(Reply("DOC", misaligned), "VALOC " + misaligned);
  uint8_t* variable = bytes + 1;
  std::string at = Hex(&variable);
  EXPECT_EQ(Reply("DO", at), "VALO " + at + " " + misaligned);
  Command("DPVI", misaligned + " ErrorNumber 00000018");
  Command("DABB", Hex(bytes + 2));
  Command("OWLS", misaligned);
  Command("AWLS", Hex(bytes + 2));
  EXPECT_TRUE(gDebugger.watchedObjects.empty());
  EXPECT_TRUE(gDebugger.watchedArrays.empty());
  EXPECT_EQ(Received(), std::vector<std::string>{"VALABB " + Hex(bytes + 2)});
  RuntimeUnlockObject(object);
}

// Bytes that are no live object have no class name: one read from them
// could hold a line end and break the link's lines.
TEST_F(DebuggerSession, OnlyLiveObjectsShowAClassName) {
  static string badName("Bad\rName");
  static RuntimeClass fakeClass = {};
  fakeClass.className = badName.Storage();
  static RuntimeObject fake = {};
  fake.runtimeClass = &fakeClass;
  std::string at = Hex(&fake);
  EXPECT_EQ(Reply("DOC", at), "VALOC " + at);
  RuntimeObject* variable = &fake;
  std::string where = Hex(&variable);
  EXPECT_EQ(Reply("DO", where), "VALO " + where + " " + at);
}

TEST_F(DebuggerSession, PropertyViewsReadOnlyPropertiesOfTheirOwnKind) {
  // A getter is called only when it is one of the object's properties and
  // its result is of the kind the command reads: an Integer taken for a
  // string or an object would be released as one, a string taken for an
  // Integer would be kept for ever.
  RuntimeObject* object = DefinitionNewInstance(NilObjectExceptionClassDefinition());
  reinterpret_cast<RuntimeExceptionObject*>(object)->errorNumber = 0x1234;
  std::string o = Hex(object);
  EXPECT_EQ(Reply("DPVI", o + " ErrorNumber 00000018"),
            "VALPVI " + o + " ErrorNumber 00000018 00001234");
  EXPECT_EQ(Reply("DPVI", o + " errornumber 00000018"),
            "VALPVI " + o + " errornumber 00000018 00001234");
  EXPECT_EQ(Reply("DPVS", o + " Message 0000001C"),
            "VALPVS " + o + " Message 0000001C 00000600:");
  for (const char* view : {"DPVS", "DPVO", "DPVV", "DPVD", "DPVF", "DPVB"})
    Command(view, o + " ErrorNumber 00000018");
  Command("DPVI", o + " Message 0000001C");
  EXPECT_TRUE(Received().empty());
  RuntimeUnlockObject(object);
}

int32_t SuperRowGetter(RuntimeObject*, int32_t) { return 0x11; }
int32_t OwnRowGetter(RuntimeObject*, int32_t) { return 0x22; }

// A class that declares its superclass's property again has both rows, the
// superclass's first: the view by name shows the class's own.
TEST_F(DebuggerSession, APropertyDeclaredAgainShowsTheClasssOwn) {
  RuntimeClass* base = RuntimeNewClass(nullptr, 0, 0, 0, 0, 1);
  base->propertyTable[0] = {string("Level%i4%").ExtractStringStorage(), 0,
                            (void*)&SuperRowGetter, nullptr};
  RuntimeClass* sub = RuntimeNewClass(base, 0, 0, 0, 0, 2);
  sub->propertyTable[1] = {string("Level%i4%").ExtractStringStorage(), 0,
                           (void*)&OwnRowGetter, nullptr};
  sub->className = string("Leveled").ExtractStringStorage();
  sub->instanceSize = 16;
  RuntimeObject* object = RuntimeNewObject(sub);
  std::string o = Hex(object);
  EXPECT_EQ(Reply("DPVI", o + " Level 00000000"), "VALPVI " + o + " Level 00000000 00000022");
  RuntimeUnlockObject(object);
}

}  // namespace
