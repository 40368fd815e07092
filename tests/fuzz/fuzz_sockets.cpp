// What arrives from a socket: a TCP socket on one end of a real stream
// socket pair, its peer writing the input's bytes in pieces of any size,
// the socket polled in between, its receives cut short or failing as a
// loaded system's do (would block, interrupted, reset), and the application
// reading as applications do: counts of bytes, everything, a look ahead,
// and lines (a look ahead for the line's end, then a read up to it). The
// bytes read are always the bytes sent, in order, none twice and none
// lost; BytesAvailable and the end of the stream always agree with them;
// an error or the peer's close ends the connection but keeps what arrived
// before it readable.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "FuzzEngine.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketLibrary.h"
#include "net/tcp/TCPSocketDelegate.h"
#include "net/tcp/TCPSocketPosix.h"

namespace {

enum Op {
  kSend,        // the peer writes some of the input's bytes
  kPoll,        // one poll of the socket
  kRead,        // Read(count)
  kReadAll,     // ReadAll
  kLookahead,   // Lookahead (nothing taken)
  kReadLine,    // a line, as an application reads one
  kPurge,       // PurgeReceiveBuffer
  kPeerCloses,  // the peer shuts its side
  kNextRecv,    // how the next receive of the system goes
  kOpCount
};

// How the system's next receive goes.
enum RecvFault { kWhole, kShort, kWouldBlock, kInterrupted, kReset, kFaultCount };

using RecvFunction = decltype(SocketLibrary::recv);
RecvFunction gRealRecv = nullptr;
RecvFault gNextRecv = kWhole;
uint32_t gShortLimit = 1;
int gSocketEnd = -1;  // the descriptor whose receives are meddled with

ssize_t MeddlingRecv(int fd, void* bytes, size_t n, int flags) {
  RecvFault fault = fd == gSocketEnd ? gNextRecv : kWhole;
  gNextRecv = kWhole;
  switch (fault) {
    case kShort: return gRealRecv(fd, bytes, n < gShortLimit ? n : gShortLimit, flags);
    case kWouldBlock: errno = EAGAIN; return -1;
    case kInterrupted: errno = EINTR; return -1;
    case kReset: errno = ECONNRESET; return -1;
    default: return gRealRecv(fd, bytes, n, flags);
  }
}

std::string Bytes(const string& s) {
  return s.IsEmpty() ? std::string() : std::string(s.CString(), (size_t)s.Length());
}

struct Events : TCPSocketDelegate {
  void Connected(TCPSocket*) override {}
  void DataAvailable(TCPSocket*) override { ++dataAvailable; }
  void Error(TCPSocket*, int32_t code) override {
    ++errors;
    lastError = code;
  }
  int dataAvailable = 0;
  int errors = 0;
  int32_t lastError = 0;
};

// The socket's side of the model: what the peer got into the pair, and
// what of it the application has not read yet (the prefix of which the
// socket has received).
struct Model {
  std::string sent;     // everything the peer wrote, in order
  size_t consumed = 0;  // read or purged by the application
  size_t received() const { return consumed + pendingInSocket; }
  size_t pendingInSocket = 0;
};

void CheckAvailable(TCPSocketPosix* socket, const Model& m, const char* after) {
  FUZZ_CHECK(socket->BytesAvailable() >= 0 &&
                 (size_t)socket->BytesAvailable() == m.pendingInSocket,
             std::string("BytesAvailable ") + std::to_string(socket->BytesAvailable()) +
                 ", expected " + std::to_string(m.pendingInSocket) + " after " + after);
}

// Takes n bytes off the model, checking that they are what the socket gave.
void Took(Model& m, const std::string& got, const char* how) {
  FUZZ_CHECK(got.size() <= m.pendingInSocket,
             std::string(how) + " gave more than had arrived");
  FUZZ_CHECK(got == m.sent.substr(m.consumed, got.size()),
             std::string(how) + " gave other bytes than were sent: " + fuzz::Printable(got));
  m.consumed += got.size();
  m.pendingInSocket -= got.size();
}

void Run(fuzz::Reader& r) {
  std::string payload = r.Text(4096);
  int pair[2];
  FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0, "no socket pair");
  fcntl(pair[0], F_SETFL, O_NONBLOCK);
  fcntl(pair[1], F_SETFL, O_NONBLOCK);
  int peer = pair[1];
  gSocketEnd = pair[0];
  gNextRecv = kWhole;

  Events events;
  TCPSocketPosix* socket = TCPSocketNew(nullptr, nullptr, &events);
  socket->descriptor = pair[0];
  socket->connected = true;
  // Small receives and small queue chunks put the chunk boundaries
  // everywhere (the queue's own 1 MB chunks would only hold more of the
  // same; under the emulator the sanitizer's allocator also trips over
  // unmapping many of them).
  socket->receiveChunk = 1 + (int32_t)r.Choice(64) * (r.Bool() ? 1 : 97);
  socket->receiveQueue.chunkSize = 16u << r.Choice(9);

  Model m;
  size_t offered = 0;  // how much of the payload the peer has written
  bool peerClosed = false;
  bool ended = false;  // an error or the close ended the connection
  int polls = 0;
  while (!r.AtEnd() && polls < 2000) {
    Op op = (Op)r.Choice(kOpCount);
    switch (op) {
      case kSend: {
        if (peerClosed) break;
        size_t want = r.U16() % 3000;
        size_t n = std::min(want, payload.size() - offered);
        if (n == 0) break;
        ssize_t put = send(peer, payload.data() + offered, n, MSG_NOSIGNAL);
        if (put > 0) {
          m.sent.append(payload, offered, (size_t)put);
          offered += (size_t)put;
        }
        break;
      }
      case kPoll: {
        ++polls;
        size_t before = socket->BytesAvailable();
        int errorsBefore = events.errors;
        socket->Poll();
        size_t now = socket->BytesAvailable();
        FUZZ_CHECK(now >= before, "a poll lost received bytes");
        m.pendingInSocket = now;
        FUZZ_CHECK(m.received() <= m.sent.size(), "received more than was sent");
        if (events.errors > errorsBefore) {
          FUZZ_CHECK(!socket->IsConnected(), "an error left the socket connected");
          FUZZ_CHECK(events.lastError != 0, "an error without a code");
          ended = true;
        }
        FUZZ_CHECK(!ended || !socket->IsConnected(), "connected again after its end");
        break;
      }
      case kRead: {
        int32_t count = r.Bool() ? (int32_t)r.U16() % 5000 : r.I32();
        std::string got = Bytes(socket->Read(count));
        if (count >= 0)
          FUZZ_CHECK(got.size() == std::min((size_t)count, m.pendingInSocket),
                     "Read(" + std::to_string(count) + ") gave " + std::to_string(got.size()) +
                         " of " + std::to_string(m.pendingInSocket));
        Took(m, got, "Read");
        break;
      }
      case kReadAll: {
        std::string got = Bytes(socket->ReadAll());
        FUZZ_CHECK(got.size() == m.pendingInSocket, "ReadAll left bytes behind");
        Took(m, got, "ReadAll");
        break;
      }
      case kLookahead: {
        std::string got = Bytes(socket->Lookahead());
        FUZZ_CHECK(got == m.sent.substr(m.consumed, m.pendingInSocket),
                   "Lookahead is not what waits: " + fuzz::Printable(got));
        break;
      }
      case kReadLine: {
        // As an application does: the line's end in the look ahead, then a
        // read of the line with its end.
        std::string ahead = Bytes(socket->Lookahead());
        size_t end = ahead.find(r.Bool() ? "\r\n" : "\n");
        if (end == std::string::npos) break;
        size_t length = end + (ahead[end] == '\r' ? 2 : 1);
        std::string got = Bytes(socket->Read((int32_t)length));
        FUZZ_CHECK(got == ahead.substr(0, length), "the line read is not the line seen");
        Took(m, got, "a line read");
        break;
      }
      case kPurge:
        socket->PurgeReceiveBuffer();
        m.consumed += m.pendingInSocket;
        m.pendingInSocket = 0;
        break;
      case kPeerCloses:
        if (!peerClosed) shutdown(peer, SHUT_WR);
        peerClosed = true;
        break;
      case kNextRecv:
        gNextRecv = (RecvFault)r.Choice(kFaultCount);
        gShortLimit = 1 + r.Byte();
        break;
      default:
        break;
    }
    CheckAvailable(socket, m, "an operation");
    bool eof = !socket->IsConnected() && socket->BytesAvailable() == 0;
    FUZZ_CHECK(!eof || m.pendingInSocket == 0, "at its end with bytes left");
    fuzz::Feature(op, (uint32_t)std::min<size_t>(m.pendingInSocket, 9) * 4 + ended * 2 + peerClosed);
  }

  // Whatever the peer wrote before it closed arrives in full, then the end.
  if (!ended) {
    gNextRecv = kWhole;  // a fault asked for and not used yet
    shutdown(peer, SHUT_WR);
    for (int i = 0; i < 100000 && socket->IsConnected(); ++i) {
      socket->Poll();
      m.pendingInSocket = socket->BytesAvailable();
    }
    FUZZ_CHECK(!socket->IsConnected(), "the peer's close was never seen");
    FUZZ_CHECK(events.lastError == kSocketErrorLostConnection,
               "the peer's close ended in error " + std::to_string(events.lastError));
    FUZZ_CHECK(m.received() == m.sent.size(), "bytes sent before the close were lost: " +
                   std::to_string(m.received()) + " of " + std::to_string(m.sent.size()));
  }
  std::string rest = Bytes(socket->ReadAll());
  Took(m, rest, "the last ReadAll");
  FUZZ_CHECK(socket->BytesAvailable() == 0, "bytes left after the last ReadAll");

  gSocketEnd = -1;
  socket->Close(false);
  delete socket;
  close(peer);
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  // A payload of lines of text, sometimes with CR LF, sometimes binary.
  std::string payload;
  int lines = (int)random.Below(30);
  for (int i = 0; i < lines; ++i) {
    int length = (int)random.Below(random.OneIn(6) ? 2000 : 40);
    for (int k = 0; k < length; ++k)
      payload += random.OneIn(10) ? (char)random.Below(256) : (char)('a' + random.Below(26));
    payload += random.OneIn(2) ? "\r\n" : "\n";
  }
  w.Text(payload.substr(0, 4096));
  w.Choice(64, random.Below(64));
  w.Bool(random.OneIn(3));
  w.Choice(9, random.Below(9));
  int ops = 1 + (int)random.Below(60);
  for (int i = 0; i < ops; ++i) {
    Op op = (Op)random.Below(kOpCount);
    w.Choice(kOpCount, op);
    switch (op) {
      case kSend: w.U16((uint16_t)random.Below(3000)); break;
      case kRead:
        w.Bool(true);
        w.U16((uint16_t)random.Below(500));
        break;
      case kReadLine: w.Bool(random.OneIn(2)); break;
      case kNextRecv:
        w.Choice(kFaultCount, random.Below(kFaultCount));
        w.Byte((uint8_t)random.Below(256));
        break;
      default: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  gRealRecv = SocketFunctions().recv;
  SocketFunctions().recv = MeddlingRecv;
  fuzz::Harness h;
  h.name = "fuzz_sockets";
  h.generate = Generate;
  h.run = Run;
  h.dictionary = {"\r\n", "\n", "\r"};
  // Lines that arrive a byte at a time, read as they come.
  fuzz::Writer trickle;
  trickle.Text("GET / HTTP/1.0\r\nHost: x\r\n\r\n");
  trickle.Choice(64, 0);
  trickle.Bool(false);
  trickle.Choice(9, 0);
  for (int i = 0; i < 30; ++i) {
    trickle.Choice(kOpCount, kSend);
    trickle.U16(1);
    trickle.Choice(kOpCount, kPoll);
    trickle.Choice(kOpCount, kReadLine);
    trickle.Bool(true);
  }
  // A large burst, received in short pieces, then a reset.
  fuzz::Writer burst;
  burst.Text(std::string(4096, 'z'));
  burst.Choice(64, 5);
  burst.Bool(true);
  burst.Choice(9, 8);
  burst.Choice(kOpCount, kSend);
  burst.U16(2999);
  for (int i = 0; i < 6; ++i) {
    burst.Choice(kOpCount, kNextRecv);
    burst.Choice(kFaultCount, i == 5 ? kReset : kShort);
    burst.Byte(200);
    burst.Choice(kOpCount, kPoll);
  }
  burst.Choice(kOpCount, kReadAll);
  h.seeds = {trickle.Bytes(), burst.Bytes()};
  return fuzz::Main(argc, argv, h);
}
