// Serial objects on pseudo-terminals: the test keeps the master side and
// the Serial object opens the other side by its path. Modem lines, which
// pseudo-terminals lack, come from a fake ioctl in the layer's table; so do
// refusals to open.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "builtins/ValueClassTestSupport.h"
#include "net/NetLayer.h"
#include "net/core/PollingTask.h"
#include "net/serial/Serial.h"
#include "net/serial/SerialDevice.h"
#include "net/serial/SerialLibrary.h"
#include "net/serial/SerialPorts.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/debugger/DebuggerStopHolds.h"
#include "support/strings/String.h"

namespace {

std::vector<std::string> gEvents;
std::vector<std::vector<int32_t>> gLineChanges;
// The object whose DataAvailable handler lets it go.
RuntimeObject* gReleaseInHandler = nullptr;

void OnDataAvailable(RuntimeObject* self) {
  // The count is taken inside the handler, so the text shows how many bytes waited when the event
  // came, as in DataAvailable 5.
  gEvents.push_back("DataAvailable " + std::to_string(SerialBytesAvailable(self, 0)));
  if (gReleaseInHandler == self) {
    // Cleared before the unlock, which may destroy the object; neither the pointer nor self is
    // used after it.
    gReleaseInHandler = nullptr;
    RuntimeUnlockObject(self);
  }
}
void OnError(RuntimeObject* self) {
  gEvents.push_back("Error " + std::to_string(SerialFields(self)->lastErrorCode));
}
void OnLineStateChanged(RuntimeObject*, RuntimeArray* lines) {
  std::vector<int32_t> changed;
  // RuntimeUBound gives the last index, not the length: for two lines it is 1, so the loop
  // includes it.
  for (int32_t i = 0; i <= RuntimeUBound(lines); ++i)
    changed.push_back(static_cast<int32_t*>(lines->data)[i]);
  gLineChanges.push_back(changed);
}

// A subclass with handlers for the three events, as compiled code makes
// one.
RuntimeClass* HandlingClass() {
  static RuntimeClass* c = [] {
    RuntimeClass* base = DefinitionRuntimeClass(SerialClassDefinition());
    RuntimeClass* made = RuntimeNewClass(base, base->methodCount, base->interfaceCount,
                                         base->eventCount, base->memberCount, base->propertyCount);
    made->className = string("TestSerial").ExtractStringStorage();
    made->instanceSize = base->instanceSize;
    for (int32_t i = 0; i < made->eventCount; ++i) {
      // Copying the base's entry brings its name and handler along, so events not overridden below
      // behave as in the base class.
      made->eventTable[i] = base->eventTable[i];
      std::string name = stringStorage::CString(made->eventTable[i].name);
      if (name == "DataAvailable") made->eventTable[i].handler = (void*)OnDataAvailable;
      if (name == "Error") made->eventTable[i].handler = (void*)OnError;
      if (name == "LineStateChanged") made->eventTable[i].handler = (void*)OnLineStateChanged;
    }
    return made;
  }();
  return c;
}

// The modem lines the fake ioctl reports, and the last ones set.
int gLines = 0;
int gLinesSet = -1;

// Variadic so that it fits the table's ioctl entry. The argument is taken as a pointer, which
// suits the two modem requests answered here; other requests go on to the real ioctl. Lines set
// are recorded in gLinesSet and do not feed back into gLines, so a test controls separately what
// the port sees.
int FakeModemIoctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* argument = va_arg(ap, void*);
  va_end(ap);
  if (request == TIOCMGET) {
    *static_cast<int*>(argument) = gLines;
    return 0;
  }
  if (request == TIOCMSET) {
    gLinesSet = *static_cast<int*>(argument);
    return 0;
  }
  return ioctl(fd, request, argument);
}

int gOpenErrno = 0;
int RefusingOpen(const char*, int, ...) {
  errno = gOpenErrno;
  return -1;
}

// Replaces one member of the serial table while it lives.
template <typename F>
class SerialFunctionSwap {
 public:
  SerialFunctionSwap(F SerialLibrary::*member, F replacement) : mMember(member) {
    // Two swaps of the same member must end in reverse order: if the first ended first, the second
    // would then put the first one's replacement back for good.
    mSaved = SerialFunctions().*member;
    SerialFunctions().*member = replacement;
  }
  ~SerialFunctionSwap() { SerialFunctions().*mMember = mSaved; }

 private:
  F SerialLibrary::*mMember;
  F mSaved;
};

class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    gLineChanges.clear();
    // Non-blocking, so that MasterRead can empty the device and come back; O_NOCTTY keeps the
    // pseudo-terminal from becoming the test program's controlling terminal.
    mMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(mMaster, 0);
    ASSERT_EQ(0, grantpt(mMaster));
    ASSERT_EQ(0, unlockpt(mMaster));
    // The other side can be opened once grantpt and unlockpt are done. ptsname answers in a static
    // buffer that its next call may overwrite, so the path is copied.
    mPath = ptsname(mMaster);
  }
  void TearDown() override {
    for (RuntimeObject* o : mObjects) RuntimeUnlockObject(o);
    close(mMaster);
  }

  // A Serial object on the pseudo-terminal (released by the fixture).
  RuntimeObject* NewSerial(const std::string& path) {
    RuntimeObject* o = RuntimeNewObject(HandlingClass());
    mObjects.push_back(o);
    string text(path.c_str());
    // The port reference is left to the object's field and not unlocked here, unlike in
    // SerialPortsByPathAndIndex, where the test keeps the port itself.
    SerialFields(o)->serialPort = getSerialPortByPath(nullptr, text.Storage());
    return o;
  }
  RuntimeObject* NewSerial() { return NewSerial(mPath); }

  void MasterWrite(const std::string& bytes) {
    // A fatal assertion in a helper ends the helper alone, so the calling test runs on with a
    // recorded failure.
    ASSERT_EQ((ssize_t)bytes.size(), write(mMaster, bytes.data(), bytes.size()));
  }
  // What the master has once it has at least `wanted` bytes, or once it
  // has waited `milliseconds` for more: a pseudo-terminal passes bytes on
  // later, later still on a loaded machine.
  std::string MasterRead(size_t wanted, int milliseconds = 60000) {
    std::string all;
    char buffer[4096];
    // The wait is counted in rounds of at most 10 ms, and a last read follows the last wait.
    // MasterRead(1, 20) with nothing arriving reads at 0, 10 and 20 and polls twice. More than the
    // wanted bytes may come back, since each round takes what is there.
    for (int waited = 0;; waited += 10) {
      ssize_t n;
      while ((n = read(mMaster, buffer, sizeof buffer)) > 0) all.append(buffer, (size_t)n);
      if (all.size() >= wanted || waited >= milliseconds) return all;
      struct pollfd p = {mMaster, POLLIN, 0};
      poll(&p, 1, 10);
    }
  }
  // Waits until the port's own side has what its master wrote to read.
  static void WaitReadable(RuntimeObject* s) {
    struct pollfd p = {SerialFields(s)->descriptor, POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 60000)) << "the bytes never reached the port";
  }
  // Waits at most 5 ms for the port's descriptor to have something to read
  // or a hang-up, so a tick comes as soon as there is work for it.
  static void WaitForPort(RuntimeObject* s) {
    struct pollfd p = {SerialFields(s)->descriptor, POLLIN, 0};
    poll(&p, 1, 5);
  }
  // Ticks the port until an event came or a second passed.
  void TickForEvent(RuntimeObject* o) {
    // 200 rounds of up to 5 ms make the second. An event already in gEvents ends the loop before
    // the first tick, so the list must be empty for this to wait.
    for (int i = 0; i < 200 && gEvents.empty(); ++i) {
      WaitForPort(o);
      serialTick(o);
    }
  }

  int mMaster = -1;
  std::string mPath;
  std::vector<RuntimeObject*> mObjects;
};

std::string Take(stringStorage* s) {
  string held = string::Adopt(s);
  // Copied by length, because received data may contain zero bytes.
  return std::string(held.CString(), (size_t)held.Length());
}

TEST_F(SerialTest, OpensThePathWritesAndHearsTheMasterOnce) {
  RuntimeObject* s = NewSerial();
  EXPECT_TRUE(serialOpen(s));
  EXPECT_TRUE(serialOpen(s)) << "open already";
  EXPECT_EQ(0, SerialFields(s)->lastErrorCode) << "no modem lines on a pseudo-terminal is fine";
  serialWrite(s, string("hello").Storage());
  EXPECT_EQ("hello", MasterRead(5));
  MasterWrite("abcde");
  WaitReadable(s);
  TickForEvent(s);
  // A second tick with the five bytes still unread must not raise the event again; it announces
  // arrivals, not waiting data.
  serialTick(s);
  EXPECT_EQ(std::vector<std::string>{"DataAvailable 5"}, gEvents);
  EXPECT_EQ(5, SerialBytesAvailable(s, 0));
  // Looking ahead consumes nothing: the read after it still starts at the first byte.
  EXPECT_EQ("ab", Take(serialLookahead(s, nullptr)).substr(0, 2));
  EXPECT_EQ("abc", Take(serialRead(s, 3, nullptr)));
  EXPECT_EQ("de", Take(serialReadAll(s, nullptr)));

  MasterWrite("wxyz");
  WaitReadable(s);
  // No tick ran since the write, so the bytes can only have been fetched by the read itself.
  // Asking for 10 gives the 4 that are there without waiting for more.
  EXPECT_EQ("wxyz", Take(serialRead(s, 10, nullptr))) << "Read polls first";
  EXPECT_EQ(0, SerialBytesAvailable(s, 0));
  serialClose(s);
  EXPECT_FALSE(SerialFields(s)->open);
  EXPECT_EQ(-1, SerialFields(s)->descriptor);
  EXPECT_EQ(nullptr, SerialFields(s)->savedSettings);
}

// A binary protocol reads what was sent: no CR turned into LF, no byte
// stripped, taken as a signal or swallowed by line editing.
TEST_F(SerialTest, BytesArriveAsTheyWereSent) {
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  // The length is given because the eleventh of the 12 bytes is zero and would end a C string
  // early.
  const std::string bytes("\r\n\x03\x7f\x15\x17\x16\xff\x80\r\x00\x1a", 12);
  MasterWrite(bytes);
  std::string got;
  for (int i = 0; i < 100 && got.size() < bytes.size(); ++i) {
    WaitReadable(s);
    got += Take(serialRead(s, 64, nullptr));
  }
  EXPECT_EQ(bytes, got);
}

// Bytes that come a piece at a time are kept in order, the later pieces in
// room behind the earlier ones; a string the application holds (from
// LookAhead) is never written into.
TEST_F(SerialTest, PiecesAreKeptInOrderAndALookaheadStaysAsItWas) {
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  auto arrive = [&](const std::string& piece) {
    int32_t before = SerialBytesAvailable(s, 0);
    MasterWrite(piece);
    // Waiting until the count has grown by the piece's size makes each piece arrive by itself;
    // written back to back, they could be taken in one go and the appending would go untested.
    for (int i = 0; i < 1000 && SerialBytesAvailable(s, 0) < before + (int32_t)piece.size(); ++i) {
      WaitForPort(s);
      serialTick(s);
    }
  };
  arrive("ab");
  arrive("cd");
  // Held across the next arrival, so the port has to leave these four bytes alone while it adds
  // two more.
  string seen = string::Adopt(serialLookahead(s, nullptr));
  arrive("ef");
  EXPECT_EQ("abcd", std::string(seen.CString(), (size_t)seen.Length()));
  std::string expected = "abcdef";
  // The numbers 0 to 199, each with its comma, add 20 + 270 + 400 = 690 bytes to the first six, so
  // 696 bytes must come out in order.
  for (int i = 0; i < 200; ++i) {
    std::string piece = std::to_string(i) + ",";
    arrive(piece);
    expected += piece;
  }
  EXPECT_EQ(expected, Take(serialReadAll(s, nullptr)));
}

// The other end gone: one Error, the port closed, and the bytes that came
// before it still there to read.
TEST_F(SerialTest, AHangUpIsAnErrorOnce) {
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  MasterWrite("last");
  WaitReadable(s);
  TickForEvent(s);  // received before the hang-up
  close(mMaster);
  // Keeps TearDown from closing a descriptor number that may have been given to something else by
  // then.
  mMaster = -1;
  for (int i = 0; i < 200 && SerialFields(s)->open; ++i) {
    WaitForPort(s);
    serialTick(s);
  }
  serialTick(s);
  EXPECT_FALSE(SerialFields(s)->open);
  EXPECT_NE(0, SerialFields(s)->lastErrorCode);
  int errors = 0;
  for (const std::string& e : gEvents) errors += e.rfind("Error", 0) == 0;
  EXPECT_EQ(1, errors) << ::testing::PrintToString(gEvents);
  EXPECT_EQ("last", Take(serialReadAll(s, nullptr)));
}

TEST_F(SerialTest, WriteOnAClosedPortOpensIt) {
  RuntimeObject* s = NewSerial();
  serialWrite(s, string("auto").Storage());
  EXPECT_TRUE(SerialFields(s)->open);
  EXPECT_EQ("auto", MasterRead(4));
  serialWrite(s, nullptr);
  EXPECT_TRUE(SerialEof(s));
}

TEST_F(SerialTest, EofIsFalseWhileBytesWaitToBeSent) {
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  // Far more than a pseudo-terminal holds while its master does not read, so part of it has to
  // stay in the port's own buffer.
  std::string big(300000, 0);
  for (size_t i = 0; i < big.size(); ++i) big[i] = (char)('a' + i % 26);
  serialWrite(s, string(big.data(), (int32_t)big.size()).Storage());
  int32_t left = SerialBytesLeftToSend(s, 0);
  EXPECT_GT(left, 0) << "the device took it all";
  EXPECT_FALSE(SerialEof(s));
  EXPECT_TRUE(gEvents.empty()) << "a full device is no error";
  std::string got;
  // Reading at the master makes room and the tick then sends the next part, so the two must
  // alternate until the whole text is through.
  for (int i = 0; i < 20000 && got.size() < big.size(); ++i) {
    got += MasterRead(1, 20);
    serialTick(s);
  }
  EXPECT_EQ(big, got);
  EXPECT_TRUE(SerialEof(s));
  EXPECT_FALSE(SerialError(s));
}

int gBreaks = 0;
int CountingBreak(int, int) {
  ++gBreaks;
  return 0;
}

TEST_F(SerialTest, FlushEmptiesBothBuffersAndBreaksGoOutWhileSet) {
  SerialFunctionSwap<int (*)(int, int)> swap(&SerialLibrary::tcsendbreak, CountingBreak);
  gBreaks = 0;
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  MasterWrite("unread");
  WaitReadable(s);
  serialWrite(s, string(std::string(300000, 'q').c_str()).Storage());
  ASSERT_GT(SerialBytesLeftToSend(s, 0), 0);
  serialFlush(s);  // the master reads nothing: the device stays full
  EXPECT_EQ(0, SerialBytesLeftToSend(s, 0));
  EXPECT_EQ(0, SerialBytesAvailable(s, 0));
  EXPECT_TRUE(SerialEof(s));
  EXPECT_FALSE(SerialError(s));

  // Two ticks with the break set send one each; the tick after clearing sends none, hence 2.
  serialSetBreak(s);
  serialTick(s);
  serialTick(s);
  serialClearBreak(s);
  serialTick(s);
  EXPECT_EQ(2, gBreaks);
}

TEST_F(SerialTest, IllegalBitAndStopCombinationsRaiseAndChangeNothing) {
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  struct termios before;
  ASSERT_EQ(0, tcgetattr(SerialFields(s)->descriptor, &before));
  struct Case {
    int16_t bits, stop;
    const char* message;  // null: allowed
  } cases[] = {
      {kSerialBits8, kSerialStopBits15,
       "Illegal combination of properties.  You cannot have 8 bits with 1.5 stop bits."},
      {kSerialBits6, kSerialStopBits15,
       "Illegal combination of properties.  You cannot have 6 bits with 1.5 stop bits."},
      {kSerialBits5, kSerialStopBits2,
       "Illegal combination of properties.  You cannot have 5 bits with 2 stop bits."},
      {kSerialBits5, kSerialStopBits15, nullptr},
      {kSerialBits7, kSerialStopBits2, nullptr},
  };
  for (const Case& c : cases) {
    // The fields take an illegal pair without complaint; the check is made when serialReset
    // applies them.
    SerialFields(s)->bits = c.bits;
    SerialFields(s)->stop = c.stop;
    std::vector<RaisedException> raised = ExceptionsRaisedBy([&] { serialReset(s); });
    if (!c.message) {
      EXPECT_TRUE(raised.empty()) << c.bits << " " << c.stop;
      continue;
    }
    ASSERT_EQ(1u, raised.size());
    EXPECT_EQ("UnsupportedFormatException", raised[0].className);
    EXPECT_EQ(c.message, raised[0].message);
  }
  SerialFields(s)->bits = kSerialBits8;
  SerialFields(s)->stop = kSerialStopBits15;
  serialClose(s);
  // The illegal pair was stored before closing, so opening runs into the same check.
  std::vector<RaisedException> raised = ExceptionsRaisedBy([&] { serialOpen(s); });
  EXPECT_EQ(1u, raised.size()) << "Open resets";
}

// The settings handed to the device (a pseudo-terminal keeps 8 bits and no
// parity whatever it is asked).
struct termios gProgrammed;
int RecordingSetAttr(int fd, int when, const struct termios* t) {
  // Kept before the call, because the device may store something else; each call overwrites the
  // last record.
  gProgrammed = *t;
  return tcsetattr(fd, when, t);
}

TEST_F(SerialTest, ResetProgramsTheLineAndBaudKeepsTheConstant) {
  SerialFunctionSwap<int (*)(int, int, const struct termios*)> swap(&SerialLibrary::tcsetattr,
                                                                    RecordingSetAttr);
  RuntimeObject* s = NewSerial();
  SerialObject* f = SerialFields(s);
  ASSERT_TRUE(serialOpen(s));
  EXPECT_EQ(kSerialBaud57600, f->baud);
  serialReset(s);
  // Repeated to show that converting the speed leaves no trace in the field, however often the
  // line is programmed.
  serialReset(s);
  EXPECT_EQ(kSerialBaud57600, f->baud) << "the application's constant stays";
  struct termios t;
  ASSERT_EQ(0, tcgetattr(f->descriptor, &t));
  EXPECT_EQ((speed_t)B57600, cfgetospeed(&t));
  EXPECT_EQ(0u, t.c_lflag & (ICANON | ECHO | ISIG));
  // A reference, not a copy: p shows what the latest reset programmed, also in the checks further
  // down.
  const struct termios& p = gProgrammed;
  EXPECT_EQ((tcflag_t)CS8, p.c_cflag & CSIZE);
  EXPECT_EQ((tcflag_t)(CREAD | HUPCL | CLOCAL), p.c_cflag & (CREAD | HUPCL | CLOCAL));
  EXPECT_EQ(0u, p.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_EQ(0u, p.c_oflag & OPOST);
  EXPECT_EQ(0, p.c_cc[VMIN]);
  EXPECT_EQ(0x11, p.c_cc[VSTART]);

  // Small numbers are the application's constants and are looked up, so 8 gives 9600 baud; a
  // termios value such as B115200 is taken as it is. 5 and 49 both end at 57600.
  struct Case {
    int32_t baud;
    speed_t speed;
  } speeds[] = {{0, B300}, {8, B9600}, {14, B115200}, {15, B230400}, {5, B57600},
                {49, B57600}, {(int32_t)B115200, B115200}};
  for (const Case& c : speeds) {
    f->baud = c.baud;
    serialReset(s);
    EXPECT_EQ(c.speed, cfgetospeed(&gProgrammed)) << c.baud;
    EXPECT_EQ(c.baud, f->baud);
  }

  f->bits = kSerialBits7;
  f->stop = kSerialStopBits2;
  f->parity = kSerialParityOdd;
  f->ctsFlowControl = 1;
  f->dtrFlowControl = 1;
  serialReset(s);
  EXPECT_EQ((tcflag_t)CS7, p.c_cflag & CSIZE);
  EXPECT_TRUE(p.c_cflag & CSTOPB);
  EXPECT_EQ((tcflag_t)(PARENB | PARODD), p.c_cflag & (PARENB | PARODD));
  EXPECT_TRUE(p.c_iflag & INPCK);
  EXPECT_TRUE(p.c_cflag & CRTSCTS);
  EXPECT_EQ(f->savedSettings->c_cflag & 0x40000, p.c_cflag & 0x40000)
      << "DTR flow control leaves the input-speed field alone";
  f->parity = kSerialParityEven;
  f->xonFlowControl = 1;
  // No reset follows the two changes, so this call has to program the line itself. XON is now set
  // along with CTS from before, and the expectations show that XON wins: IXON and IXOFF are on,
  // CRTSCTS is off.
  serialLeaveDTROnClose(s);
  EXPECT_EQ((tcflag_t)PARENB, p.c_cflag & (PARENB | PARODD));
  EXPECT_EQ((tcflag_t)(IXON | IXOFF), p.c_iflag & (IXON | IXOFF));
  EXPECT_EQ(0u, p.c_cflag & (CRTSCTS | HUPCL));
  // The saved settings lose the flag too, since closing puts them back and would otherwise drop
  // DTR after all.
  EXPECT_EQ(0u, f->savedSettings->c_cflag & HUPCL) << "nor when the port closes";
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(SerialTest, WatchedLinesThatChangeInOneIntervalAreReportedTogether) {
  SerialFunctionSwap<int (*)(int, unsigned long, ...)> swap(&SerialLibrary::ioctl,
                                                            FakeModemIoctl);
  gLines = 0;
  gLinesSet = -1;
  RuntimeObject* s = NewSerial();
  ASSERT_TRUE(serialOpen(s));
  EXPECT_EQ(TIOCM_RTS, gLinesSet) << "RTS wanted, DTR not";
  LineStateSetter(s, kSerialLineDTR, true);
  serialReset(s);
  EXPECT_EQ(TIOCM_RTS | TIOCM_DTR, gLinesSet);

  RuntimeArray* watch = CreateArray(1, kArrayKindInt32, 1);
  static_cast<int32_t*>(watch->data)[0] = 8;  // DCD
  static_cast<int32_t*>(watch->data)[1] = 4;  // CTS
  SerialWatchLines(s, watch);
  serialTick(s);
  EXPECT_TRUE(gLineChanges.empty());
  gLines = TIOCM_CTS | TIOCM_CAR | TIOCM_RNG;  // RI is not watched
  serialTick(s);
  ASSERT_EQ(1u, gLineChanges.size());
  // Both changes come in one event, in ascending order although the watch named 8 first.
  EXPECT_EQ((std::vector<int32_t>{4, 8}), gLineChanges[0]);
  EXPECT_TRUE(LineStateGetter(s, kSerialLineCTS));
  // The getter answers for unwatched lines too; the watch limits events alone.
  EXPECT_TRUE(LineStateGetter(s, kSerialLineRI));
  EXPECT_FALSE(LineStateGetter(s, kSerialLineDSR));
  EXPECT_FALSE(LineStateGetter(s, 6));
  serialTick(s);
  EXPECT_EQ(1u, gLineChanges.size()) << "no change since";
  // DCD stays up while CTS and RI drop; a falling line counts as a change, and RI is still
  // ignored, so 4 is reported alone.
  gLines = TIOCM_CAR;
  serialTick(s);
  ASSERT_EQ(2u, gLineChanges.size());
  EXPECT_EQ((std::vector<int32_t>{4}), gLineChanges[1]);

  // -1 ends the watch.
  static_cast<int32_t*>(watch->data)[1] = -1;
  SerialWatchLines(s, watch);
  EXPECT_EQ(0, SerialFields(s)->watchMask);
  gLines = 0;
  serialTick(s);
  EXPECT_EQ(2u, gLineChanges.size());
  SerialWatchLines(s, nullptr);
  RuntimeUnlockArray(watch);
  serialClose(s);
  EXPECT_FALSE(LineStateGetter(s, kSerialLineCTS)) << "closed";
}

TEST_F(SerialTest, RefusedOpensReportTheirCodes) {
  // Three refusals share code 100, EIO and EINVAL have codes of their own, and an errno outside
  // these, here ENOENT, is passed on unchanged.
  struct Case {
    int err;
    int32_t code;
  } cases[] = {{EBUSY, 100}, {EACCES, 100}, {EPERM, 100}, {EIO, 101}, {EINVAL, 102},
               {ENOENT, ENOENT}};
  RuntimeObject* s = NewSerial();
  SerialFunctionSwap<int (*)(const char*, int, ...)> swap(&SerialLibrary::open, RefusingOpen);
  for (const Case& c : cases) {
    gEvents.clear();
    gOpenErrno = c.err;
    EXPECT_FALSE(serialOpen(s));
    EXPECT_EQ(std::vector<std::string>{"Error " + std::to_string(c.code)}, gEvents) << c.err;
    EXPECT_TRUE(SerialError(s));
  }
}

TEST_F(SerialTest, WhatIsNoTerminalDoesNotOpen) {
  // /dev/null can be opened but has no terminal settings, so the failure comes after the open and
  // must still leave the port closed and nothing saved.
  RuntimeObject* s = NewSerial("/dev/null");
  EXPECT_FALSE(serialOpen(s));
  EXPECT_EQ(std::vector<std::string>{"Error " + std::to_string(ENOTTY)}, gEvents);
  EXPECT_FALSE(SerialFields(s)->open);
  EXPECT_EQ(nullptr, SerialFields(s)->savedSettings);
  RuntimeObject* missing = NewSerial("/nonexistent/tty");
  EXPECT_FALSE(serialOpen(missing));
  EXPECT_EQ(ENOENT, SerialFields(missing)->lastErrorCode);
}

TEST_F(SerialTest, TheDebuggerStopHoldsThePollsAndAnOpenPortKeepsTheLoopPolling) {
  RegisterNetLayer();
  RuntimeObject* s = NewSerial();
  EXPECT_FALSE(NetLayer().anyOpen());
  ASSERT_TRUE(serialOpen(s));
  EXPECT_TRUE(NetLayer().anyOpen()) << "an open port can wake the main loop";
  ASSERT_NE(nullptr, SocketPollingTask());
  EXPECT_EQ(kPollingTaskPeriod, SocketPollingTask()->period);
  MasterWrite("held");
  WaitReadable(s);
  DebuggerHoldUpperLayers();
  EXPECT_TRUE(SerialPollsHeld());
  // Neither the layer's poll nor a direct tick may take the bytes while held; they stay in the
  // device.
  NetLayer().pollSerialPorts();
  serialTick(s);
  EXPECT_TRUE(gEvents.empty());
  EXPECT_EQ(0, SerialBytesAvailable(s, 0));
  DebuggerReleaseUpperLayers();
  EXPECT_FALSE(SerialPollsHeld());
  // The task polls the serial ports in its regular run, so the four held bytes are announced now
  // and none are lost.
  SocketPollingTask()->Service();
  EXPECT_EQ(std::vector<std::string>{"DataAvailable 4"}, gEvents) << "the first poll after";
  serialClose(s);
  EXPECT_FALSE(NetLayer().anyOpen());
  // The task serves sockets as well, so it goes idle after the close just when no socket is alive,
  // such as one from an earlier test.
  if (PollingTaskLiveSockets() == 0)
    EXPECT_EQ(kPollingTaskIdlePeriod, SocketPollingTask()->period);
}

TEST_F(SerialTest, APollSurvivesAHandlerThatLetsTheObjectGo) {
  // Made without NewSerial, because the handler drops the reference and TearDown would drop it a
  // second time.
  RuntimeObject* s = RuntimeNewObject(HandlingClass());
  SerialFields(s)->serialPort = getSerialPortByPath(nullptr, string(mPath.c_str()).Storage());
  ASSERT_TRUE(serialOpen(s));
  // Another port on a pseudo-terminal of its own, made later: the poll
  // comes to it first, then to the one that goes.
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, grantpt(master));
  ASSERT_EQ(0, unlockpt(master));
  RuntimeObject* other = NewSerial(ptsname(master));
  ASSERT_TRUE(serialOpen(other));
  EXPECT_TRUE(SerialAnyOpen());
  MasterWrite("bye");
  ASSERT_EQ(5, write(master, "stays", 5));
  WaitReadable(s);
  WaitReadable(other);
  gReleaseInHandler = s;
  // The walk over the ports has to come through although one of them is let go inside its own
  // event.
  SerialPollAll();
  EXPECT_EQ((std::vector<std::string>{"DataAvailable 5", "DataAvailable 3"}), gEvents);
  EXPECT_EQ(nullptr, gReleaseInHandler);
  // Closed before its master, so that the hang-up raises no Error.
  serialClose(other);
  close(master);
  SerialPollAll();  // the released object is off the list
}

TEST_F(SerialTest, SerialPortsByPathAndIndex) {
  EXPECT_EQ(nullptr, getSerialPortByPath(nullptr, nullptr));
  EXPECT_EQ(nullptr, getSerialPortByPath(nullptr, string("").Storage()));
  RuntimeObject* port = getSerialPortByPath(nullptr, string("/dev/ttyUSB9").Storage());
  ASSERT_NE(nullptr, port);
  SerialPortObject* f = reinterpret_cast<SerialPortObject*>(port);
  EXPECT_STREQ("/dev/ttyUSB9", stringStorage::CString(f->name));
  EXPECT_STREQ("/dev/ttyUSB9", stringStorage::CString(f->inputDriverName));
  EXPECT_STREQ("/dev/ttyUSB9", stringStorage::CString(f->outputDriverName));
  EXPECT_EQ(115200, f->ratedSpeed);
  EXPECT_EQ(230400, f->maximumSpeed);
  RuntimeUnlockObject(port);

  int32_t count = getSerialPortCount(nullptr, 0);
  EXPECT_GE(count, 0);
  // The number of ports depends on the machine, so the bad indexes are count, one past the last,
  // and -1. The first exception does not keep the second call from running, and both calls answer
  // null.
  std::vector<RaisedException> raised = ExceptionsRaisedBy([&] {
    EXPECT_EQ(nullptr, getSerialPort(nullptr, count));
    EXPECT_EQ(nullptr, getSerialPort(nullptr, -1));
  });
  ASSERT_EQ(2u, raised.size());
  EXPECT_EQ("OutOfBoundsException", raised[0].className);
  if (count > 0) {
    RuntimeObject* first = getSerialPort(nullptr, 0);
    std::string expected = std::string(SerialDevicePrefix()) + "0";
    EXPECT_STREQ(expected.c_str(), stringStorage::CString(
                                        reinterpret_cast<SerialPortObject*>(first)->name));
    RuntimeUnlockObject(first);
  }
}

}  // namespace
