// The debugger link: hex fields, line framing, the delegates, and the local
// socket's connection with its check of the peer's user. Paths are private
// temporary ones, never the environment's.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "runtime/debugger/DebuggerConnection.h"
#include "runtime/debugger/DebuggerHex.h"
#include "support/memory/Toolbox.h"

namespace {

TEST(DebuggerHex, NumbersReadInTheirNaturalOrder) {
  uint32_t value = 305419896;
  EXPECT_EQ(DebuggerHexEncode(&value, 4), "12345678");
  uint8_t bytes[] = {0x01, 0xAB};
  EXPECT_EQ(DebuggerHexEncode(bytes, 2), "AB01");
  EXPECT_EQ(DebuggerHex32(42), "0000002A");

  struct Case {
    const char* text;
    bool valid;
    uint32_t value;
  } cases[] = {
      {"2A", true, 42},                // short fields are padded with zeros
      {"0000002A", true, 42},
      {"FF0000002A", false, 0},        // long ones are no 32-bit number
      {"F2602908 08000100:41", false, 0},  // nor is a whole argument
      {"deadBEEF", true, 0xDEADBEEF},  // lower case is taken too
      {"", true, 0},
      {"12G4", false, 0},
      {"-1", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t out = 7;
    EXPECT_EQ(DebuggerHexDecode32(c.text, &out), c.valid) << c.text;
    EXPECT_EQ(out, c.valid ? c.value : 7u) << c.text;
  }
  uint8_t one = 0;
  EXPECT_TRUE(DebuggerHexDecode("F", &one, 1));
  EXPECT_EQ(one, 0x0F);
  EXPECT_FALSE(DebuggerHexDecode("1FF", &one, 1));
  EXPECT_EQ(one, 0x0F);
}

TEST(DebuggerHex, StringsCarryTheirEncoding) {
  EXPECT_EQ(DebuggerEncodeString(string("abc")), "00000600:616263");
  EXPECT_EQ(DebuggerEncodeString(string()), "00000600:");
  string utf8("\xC3\xA9", 2, kEncodingUTF8);
  EXPECT_EQ(DebuggerEncodeString(utf8), "08000100:C3A9");

  string decoded;
  ASSERT_TRUE(DebuggerDecodeString("08000100:C3A9", &decoded));
  EXPECT_EQ(decoded.Encoding(), (uint32_t)kEncodingUTF8);
  EXPECT_EQ(std::string(decoded.CString(), decoded.Length()), "\xC3\xA9");
  ASSERT_TRUE(DebuggerDecodeString("00000600:", &decoded));
  EXPECT_TRUE(decoded.IsEmpty());
  for (const char* bad : {"616263", "00000600:6", "00000600:XY", "zz:61"})
    EXPECT_FALSE(DebuggerDecodeString(bad, &decoded)) << bad;
}

// Records what the connection tells it, under a name, into a shared log.
class Recorder : public DebuggerConnectionDelegate {
 public:
  Recorder(std::vector<std::string>* log, const std::string& name) : mLog(log), mName(name) {}
  void HandleMessage(const string& command, const string& argument) override {
    mLog->push_back(mName + ":" + command.CString() + "|" + argument.CString());
  }
  void Connected() override { mLog->push_back(mName + ":connected"); }
  void Disconnected() override { mLog->push_back(mName + ":disconnected"); }

 private:
  std::vector<std::string>* mLog;
  std::string mName;
};

void PollFor(int times) {
  for (int i = 0; i < times; ++i) PollableListPollAll();
}

// A connection on one end of a socket pair; the test plays the other end.
class DebuggerPairedLink : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    mLink.Socket().Adopt(fds[0]);
    mPeer = fds[1];
    mLink.AddDelegate(&mFirst);
  }
  void TearDown() override {
    mLink.Close();
    if (mPeer >= 0) close(mPeer);
  }
  void PeerWrite(const std::string& bytes) {
    ASSERT_EQ(write(mPeer, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  std::string PeerRead() {
    char buffer[4096];
    ssize_t n = recv(mPeer, buffer, sizeof buffer, MSG_DONTWAIT);
    return n > 0 ? std::string(buffer, (size_t)n) : std::string();
  }

  std::vector<std::string> mLog;
  Recorder mFirst{&mLog, "first"};
  IPCSocketConnection mLink{"/nonexistent/unused"};
  int mPeer = -1;
};

TEST_F(DebuggerPairedLink, LinesAreFramedByCarriageReturns) {
  // A line split inside its digits is one message once its end arrives.
  PeerWrite("BR 0000");
  PollFor(2);
  EXPECT_TRUE(mLog.empty());
  PeerWrite("002A\r");
  PollFor(2);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first:BR|0000002A"}));

  // No argument; an argument with blanks kept; two lines in one packet.
  mLog.clear();
  PeerWrite("RUN\rDPVB 0804A000 Name 00000000\rSTEP \r");
  PollFor(1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first:RUN|", "first:DPVB|0804A000 Name 00000000",
                                            "first:STEP|"}));
}

TEST_F(DebuggerPairedLink, DelegatesHearNewestFirstAndCanBeRemoved) {
  Recorder second(&mLog, "second");
  mLink.AddDelegate(&second);
  mLink.AddDelegate(nullptr);
  PeerWrite("PID\r");
  PollFor(1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"second:PID|", "first:PID|"}));

  mLog.clear();
  mLink.AddDelegate(&second);
  mLink.RemoveDelegate(&second);
  PeerWrite("PID\r");
  PollFor(1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first:PID|"}));
}

TEST_F(DebuggerPairedLink, SendQueuesTheLineInUtf8) {
  mLink.Send(string("VAL32"), string("0000002A 00000001"));
  string line("caf\xE9", 4, kEncodingUnknown);
  line.SetEncoding(0x201);  // ISO Latin-1
  mLink.SendLine(line);
  PollFor(1);
  EXPECT_EQ(PeerRead(), "VAL32 0000002A 00000001\rcaf\xC3\xA9\r");
  EXPECT_EQ(line.Encoding(), (uint32_t)kEncodingUTF8);
}

TEST_F(DebuggerPairedLink, ALostConnectionIsToldOnceAfterTheLastLines) {
  PeerWrite("QUIT\r");
  close(mPeer);
  mPeer = -1;
  PollFor(3);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first:QUIT|", "first:disconnected"}));
  EXPECT_FALSE(mLink.Socket().IsOpen());
}

// A peer that sends one line without end: the socket holds no more than its
// bound of it, and then the link is lost (told once), for no debugger
// sends such a line.
TEST_F(DebuggerPairedLink, ALineLongerThanTheSocketHoldsLosesTheLink) {
  fcntl(mPeer, F_SETFL, fcntl(mPeer, F_GETFL) | O_NONBLOCK);
  const std::string chunk(65536, '7');
  size_t written = 0, most = 0;
  for (int polls = 0; polls < 100000 && mLink.Socket().IsOpen() &&
                      written < 3 * DebuggerSocket::kMostReceived;
       ++polls) {
    ssize_t n = write(mPeer, chunk.data(), chunk.size());
    if (n > 0) written += (size_t)n;
    PollFor(1);
    most = std::max(most, mLink.Socket().Lookahead().size());
  }
  EXPECT_FALSE(mLink.Socket().IsOpen()) << written << " bytes written";
  EXPECT_EQ(mLog, (std::vector<std::string>{"first:disconnected"}));
  EXPECT_LE(most, DebuggerSocket::kMostReceived);
}

// A peer that sends commands and does not read the replies: the replies
// waiting stay near their bound, the commands behind them wait (in the
// system's buffers), and all are answered once the peer reads.
TEST_F(DebuggerPairedLink, RepliesThePeerDoesNotReadHoldItsCommandsBack) {
  class Replier : public DebuggerConnectionDelegate {
   public:
    explicit Replier(DebuggerConnection* link) : mLink(link) {}
    void HandleMessage(const string&, const string&) override {
      ++answered;
      mLink->Send(string("VALS"), string(std::string(16384, 'A').c_str()));
    }
    void Connected() override {}
    void Disconnected() override {}
    int answered = 0;

   private:
    DebuggerConnection* mLink;
  } replier(&mLink);
  mLink.RemoveDelegate(&mFirst);
  mLink.AddDelegate(&replier);
  const int commands = 1000;
  std::string all;
  for (int i = 0; i < commands; ++i) all += "PID\r";
  PeerWrite(all);
  size_t most = 0;
  for (int i = 0; i < 200; ++i) {
    PollFor(1);
    most = std::max(most, mLink.Socket().Unsent());
  }
  EXPECT_LT(replier.answered, commands);
  EXPECT_LE(most, DebuggerSocket::kMostUnsent + 16384 + 6);

  // The peer reads: the rest are answered.
  size_t read = 0;
  const size_t expected = (size_t)commands * (16384 + 6);
  char buffer[65536];
  for (int i = 0; i < 1000000 && read < expected; ++i) {
    ssize_t n = recv(mPeer, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) read += (size_t)n;
    PollFor(1);
  }
  EXPECT_EQ(replier.answered, commands);
  EXPECT_EQ(read, expected);
  mLink.RemoveDelegate(&replier);
}

TEST(DebuggerConnection, TheLocalHostMeansTheLocalSocket) {
  struct Case {
    const char* host;
    bool local;
  } cases[] = {{"127.0.0.1", true}, {"localhost", false}, {"debugger.example", false}};
  for (const Case& c : cases) {
    SmartRef<DebuggerConnection> link = DebuggerConnectionCreate(string(c.host));
    ASSERT_TRUE(link) << c.host;
    EXPECT_EQ(dynamic_cast<IPCSocketConnection*>(link.Get()) != nullptr, c.local) << c.host;
  }
}

// Polls until the condition holds or a minute has passed (a loaded machine
// may be slow; a condition that holds ends the wait at once).
template <typename Condition>
bool PollUntil(Condition done) {
  uint32_t start = QN::TickCount();
  while (!done() && QN::TickCount() - start < 3600) {
    PollableListPollAll();
    usleep(1000);
  }
  return done();
}

class DebuggerLocalSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/qn-debuglink-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    mFolder = folder;
    mPath = mFolder + "/link";
  }
  void TearDown() override {
    unlink(mPath.c_str());
    rmdir(mFolder.c_str());
  }
  std::string mFolder, mPath;
  std::vector<std::string> mLog;
};

TEST_F(DebuggerLocalSocket, ConnectsToAListenerOfItsOwnUser) {
  IPCSocketConnection environment(mPath), program(mPath);
  Recorder heard(&mLog, "environment"), told(&mLog, "program");
  environment.AddDelegate(&heard);
  program.AddDelegate(&told);
  environment.Listen();
  program.Connect();
  ASSERT_TRUE(PollUntil([&] { return mLog.size() >= 2; }));
  program.Send(string("BREAK"), string("00000001"));
  ASSERT_TRUE(PollUntil([&] { return mLog.size() >= 3; }));
  EXPECT_EQ(mLog.back(), "environment:BREAK|00000001");
  // Closing the program's end leaves the environment's socket file alone.
  program.Close();
  EXPECT_EQ(access(mPath.c_str(), F_OK), 0);
}

TEST_F(DebuggerLocalSocket, NobodyListeningIsNoConnection) {
  IPCSocketConnection program(mPath);
  Recorder told(&mLog, "program");
  program.AddDelegate(&told);
  program.Connect();
  PollFor(3);
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(program.Descriptor(), -1);
}

TEST_F(DebuggerLocalSocket, RefusesASocketFileOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the socket file away";
  struct passwd* nobody = getpwnam("nobody");
  ASSERT_TRUE(nobody);
  IPCSocketConnection environment(mPath), program(mPath);
  Recorder heard(&mLog, "environment"), told(&mLog, "program");
  environment.AddDelegate(&heard);
  program.AddDelegate(&told);
  environment.Listen();
  ASSERT_EQ(chown(mPath.c_str(), nobody->pw_uid, (gid_t)-1), 0);
  FailureCapture failures;
  program.Connect();
  PollFor(5);
  EXPECT_TRUE(mLog.empty()) << mLog.front();
  EXPECT_TRUE(failures.Saw(QN_DEBUG_TEXT_FOREIGN_SOCKET));
  EXPECT_EQ(failures.Count("is owned by user " + std::to_string(nobody->pw_uid)), 1);
}

}  // namespace
