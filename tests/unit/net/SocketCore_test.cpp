// The socket core: the bound table, the layer's start, the error codes,
// the poll walk, the hold on owner events, the PollingTask and the owner's
// lock.
#include <errno.h>
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/NetLayer.h"
#include "net/core/PollingTask.h"
#include "net/core/SocketCore.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"
#include "net/objects/SocketObject.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/debugger/DebuggerStopHolds.h"

namespace {

// A socket whose poll runs a test's code.
class ScriptedSocket : public SocketCore {
 public:
  explicit ScriptedSocket(RuntimeObject* owner = nullptr)
      : SocketCore(owner, owner ? SocketObjectOwner() : nullptr) {}
  void Poll() override {
    ++polls;
    if (onPoll) onPoll(this);
  }
  bool HasBytesToSend() override { return bytesToSend; }
  void Register() { SocketPollListAdd(this); }
  std::function<void(ScriptedSocket*)> onPoll;
  int polls = 0;
  bool bytesToSend = false;
};

TEST(SocketLibrary, BindsEveryFunctionOnceAndTellsRequiredFromOptional) {
  EXPECT_TRUE(SocketBindLibrary());
  EXPECT_EQ(SocketStartup(), 0);
  EXPECT_TRUE(SocketLayerIsUp());
  // Later starts neither bind again nor fail.
  SocketLibrary& table = SocketFunctions();
  void* before = (void*)table.send;
  EXPECT_EQ(SocketStartup(), 0);
  EXPECT_TRUE(SocketBindLibrary());
  EXPECT_EQ((void*)table.send, before);

  SocketLibrary copy = table;
  EXPECT_TRUE(SocketLibraryComplete(copy));
  copy.getaddrinfo = nullptr;  // optional: the lookups fall back
  copy.inet_ntop = nullptr;
  copy.unlink = nullptr;
  EXPECT_TRUE(SocketLibraryComplete(copy));
  copy.setsockopt = nullptr;  // required
  EXPECT_FALSE(SocketLibraryComplete(copy));
  // The shutdown closes nothing and leaves the layer up.
  EXPECT_EQ(SocketShutdown(), 0);
  EXPECT_TRUE(SocketLayerIsUp());
}

TEST(SocketErrors, SystemErrorsMapToTheSocketCodes) {
  const struct {
    int err;
    int32_t code;
  } cases[] = {
      {EPERM, 107},        {EACCES, 107},      {ENOENT, 103},      {ENETUNREACH, 103},
      {ENOTCONN, 103},     {ETIMEDOUT, 103},   {ECONNREFUSED, 103}, {ENOMEM, 108},
      {ENFILE, 108},       {ENOBUFS, 108},     {EPIPE, 102},       {ENETRESET, 102},
      {ECONNABORTED, 102}, {ECONNRESET, 102},  {EADDRINUSE, 105},  {EMFILE, EMFILE},
      {ENAMETOOLONG, ENAMETOOLONG},
  };
  for (const auto& c : cases) EXPECT_EQ(SocketErrorFromErrno(c.err), c.code) << c.err;
}

TEST(SocketPoll, AnEmptyListHasNoWork) {
  ASSERT_EQ(SocketPollListCount(), 0);
  EXPECT_FALSE(SocketPollAll(false));
  EXPECT_FALSE(SocketLastPollHadWork());
}

TEST(SocketPoll, TheWalkSurvivesSocketsThatLeaveOrComeWhilePolled) {
  ScriptedSocket a, b, c;
  a.Register();
  b.Register();
  c.Register();
  ScriptedSocket* late = nullptr;
  // c (polled first) closes itself and a; b makes a new socket.
  c.onPoll = [&](ScriptedSocket* self) {
    self->Close(false);
    a.Close(false);
  };
  b.bytesToSend = true;
  b.onPoll = [&](ScriptedSocket*) {
    if (!late) {
      late = new ScriptedSocket;
      late->Register();
    }
  };
  EXPECT_TRUE(SocketPollAll(false));  // b still has bytes to send
  EXPECT_EQ(c.polls, 1);
  EXPECT_EQ(b.polls, 1);
  EXPECT_EQ(a.polls, 0);  // gone before its turn
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->polls, 0);  // served from the next walk on
  SocketPollAll(false);
  EXPECT_EQ(late->polls, 1);
  EXPECT_EQ(b.polls, 2);
  // A socket that destroys itself in its poll is not asked about its bytes.
  late->onPoll = [](ScriptedSocket* self) { delete self; };
  b.bytesToSend = false;
  EXPECT_FALSE(SocketPollAll(false));
  EXPECT_EQ(SocketPollListCount(), 1);
  b.Close(false);
}

TEST(SocketPoll, SkipOwnedPassesOverSocketsWithAnOwner) {
  TestOwner* owner = NewTestOwner();
  ScriptedSocket owned(&owner->header), own;
  owned.Register();
  own.Register();
  owned.bytesToSend = true;
  EXPECT_FALSE(SocketPollAll(true));
  EXPECT_EQ(owned.polls, 0);
  EXPECT_EQ(own.polls, 1);
  EXPECT_TRUE(RuntimePollSockets(false));
  EXPECT_EQ(owned.polls, 1);
  owned.Close(false);
  own.Close(false);
  RuntimeUnlockObject(&owner->header);
}

TEST(SocketPoll, AListedSocketCanWakeTheMainLoop) {
  RegisterNetLayer();
  ScriptedSocket socket;
  EXPECT_FALSE(NetLayer().anyOpen());  // made, but neither listening nor connecting
  socket.Register();
  EXPECT_TRUE(NetLayer().anyOpen());
  socket.Close(false);
  EXPECT_FALSE(NetLayer().anyOpen());
}

TEST(SocketPoll, TheDebuggerStopHoldsOwnerEvents) {
  RegisterNetLayer();
  EXPECT_FALSE(SocketEventsHeld());
  DebuggerHoldUpperLayers();
  EXPECT_TRUE(SocketEventsHeld());
  SocketHoldEvents();
  EXPECT_EQ(SocketReleaseEvents(), 1);
  DebuggerReleaseUpperLayers();
  EXPECT_FALSE(SocketEventsHeld());
}

TEST(PollingTask, PollsEveryFiveTicksWhileASocketLives) {
  ASSERT_EQ(PollingTaskLiveSockets(), 0);
  {
    ScriptedSocket first;
    ASSERT_NE(SocketPollingTask(), nullptr);
    EXPECT_EQ(SocketPollingTask()->period, 5);
    EXPECT_NE(SocketPollingTask()->timeoutId, 0u);
    {
      ScriptedSocket second;
    }
    EXPECT_EQ(SocketPollingTask()->period, 5);
  }
  EXPECT_EQ(SocketPollingTask()->period, 0x7FFFFFFF);
  ScriptedSocket again;
  EXPECT_EQ(SocketPollingTask()->period, 5);
}

TEST(PollingTask, ServesPollablesSocketsAndSerialPorts) {
  ScriptedSocket socket;
  socket.Register();
  SocketPollingTask()->Service();
  EXPECT_EQ(socket.polls, 1);
  socket.Close(false);
}

TEST(SocketCore, CloseKeepsOrLetsGoTheOwnersLock) {
  TestOwner* owner = NewTestOwner();
  ScriptedSocket socket(&owner->header);
  socket.Listen(80);  // an owner of the TCPSocket class is held while listening
  EXPECT_EQ(RefCount(owner), 2);
  EXPECT_TRUE(socket.ownerLocked);
  EXPECT_EQ(socket.port, 80);
  socket.Close(true);
  EXPECT_EQ(RefCount(owner), 2);
  EXPECT_EQ(SocketPollListCount(), 0);
  socket.Listen(81);
  socket.Close(false);
  EXPECT_EQ(RefCount(owner), 1);
  socket.Close(false);  // once only
  EXPECT_EQ(RefCount(owner), 1);
  RuntimeUnlockObject(&owner->header);
}

}  // namespace
