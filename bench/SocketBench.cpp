// 256 MB through a TCPSocket to an echo peer on 127.0.0.1 and back, against
// the same transfer through plain blocking sockets (a sending thread and a
// receiving one) to the same kind of peer: bench/bench_sockets [megabytes]
// (through qemu-i386 where i386 programs do not run natively). Both sides
// send the same 1 MB pieces and check every byte that comes back. The
// TCPSocket is driven by polling all sockets in a loop, as the main loop
// and the PollingTask do, without their waits.
//
// Where i386 runs under the emulator, the guest instructions of one 64 MB
// transfer each way are counted too (BenchInstructions.h, every thread
// counted apart): "ratio sockets_echo_insns". In that run the TCPSocket
// side waits in poll(2) until its socket is ready, so that the count is the
// work of moving the bytes, not of asking again while nothing arrived.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "net/core/SocketPollList.h"
#include "net/tcp/TCPSocketDelegate.h"
#include "net/tcp/TCPSocketPosix.h"

namespace {

constexpr size_t kPiece = 1 << 20;
constexpr int kDistinctPieces = 16;

std::vector<std::string> gPieces;  // piece i of the stream is gPieces[i % 16]

void MakePieces() {
  uint32_t x = 2463534242u;
  for (int p = 0; p < kDistinctPieces; ++p) {
    std::string piece(kPiece, '\0');
    for (size_t i = 0; i < kPiece; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      piece[i] = (char)x;
    }
    gPieces.push_back(piece);
  }
}

// Checks received bytes against the stream from offset on.
bool Matches(size_t offset, const char* bytes, size_t n) {
  while (n > 0) {
    const std::string& piece = gPieces[(offset / kPiece) % kDistinctPieces];
    size_t at = offset % kPiece, take = kPiece - at < n ? kPiece - at : n;
    if (memcmp(piece.data() + at, bytes, take) != 0) return false;
    offset += take;
    bytes += take;
    n -= take;
  }
  return true;
}

bool SendAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    ssize_t sent = send(fd, bytes, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    n -= (size_t)sent;
  }
  return true;
}

// An echo peer for one client, on a thread of its own.
class EchoPeer {
 public:
  EchoPeer() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (bind(listener, (struct sockaddr*)&at, sizeof at) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, (struct sockaddr*)&at, &length) != 0) {
      perror("echo peer");
      exit(1);
    }
    port = ntohs(at.sin_port);
    mThread = std::thread([listener] {
      int fd = accept(listener, nullptr, nullptr);
      close(listener);
      std::vector<char> buffer(256 * 1024);
      for (;;) {
        ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0 || !SendAll(fd, buffer.data(), (size_t)n)) break;
      }
      close(fd);
    });
  }
  ~EchoPeer() { mThread.join(); }
  int port = 0;

 private:
  std::thread mThread;
};

// Reads what arrives, all at once (readPiece 0) or in pieces of at most
// readPiece bytes, and checks it.
class Counter : public TCPSocketDelegate {
 public:
  explicit Counter(int32_t readPiece) : readPiece(readPiece) {}
  void Connected(TCPSocket*) override { connected = true; }
  void DataAvailable(TCPSocket* socket) override {
    while (socket->BytesAvailable() > 0) {
      string bytes = readPiece ? socket->Read(readPiece) : socket->ReadAll();
      if (!Matches(received, bytes.CString(), (size_t)bytes.Length())) corrupt = true;
      received += (size_t)bytes.Length();
    }
  }
  int32_t readPiece;
  void Error(TCPSocket*, int32_t code) override { error = code; }
  bool connected = false, corrupt = false;
  size_t received = 0;
  int32_t error = 0;
};

// The pieces as the application would hold them (made once, untimed).
std::vector<string>& StringPieces() {
  static std::vector<string> pieces;
  if (pieces.empty())
    for (const std::string& p : gPieces) pieces.push_back(string(p.data(), (int32_t)p.size()));
  return pieces;
}

// Waits until the socket can be read, or written when it has bytes to send
// (for the counting run).
void WaitUntilReady(TCPSocketPosix* socket) {
  struct pollfd ready = {socket->GetHandle(), POLLIN, 0};
  if (socket->BytesLeftToSend() > 0) ready.events |= POLLOUT;
  poll(&ready, 1, 100);
}

// The TCPSocket side: keeps up to 8 MB queued, reads what comes back.
size_t ThroughTCPSocket(size_t total, int32_t readPiece, bool wait = false) {
  EchoPeer peer;
  Counter counter(readPiece);
  TCPSocketPosix* socket = TCPSocketNew(nullptr, nullptr, &counter);
  socket->Connect(string("127.0.0.1"), peer.port);
  std::vector<string>& pieces = StringPieces();
  size_t written = 0, piece = 0;
  while (counter.received < total && !counter.error && !counter.corrupt) {
    while (written < total && socket->BytesLeftToSend() < (int32_t)(8 * kPiece)) {
      socket->Write(pieces[piece++ % kDistinctPieces]);
      written += kPiece;
    }
    if (wait && counter.connected) WaitUntilReady(socket);
    RuntimePollSockets(false);
  }
  if (counter.error || counter.corrupt) {
    fprintf(stderr, "TCPSocket transfer failed: error %d, corrupt %d\n", counter.error,
            counter.corrupt);
    exit(1);
  }
  delete socket;
  return counter.received;
}

// The peer side: plain blocking sockets, one thread sending, this one
// receiving and checking.
size_t ThroughBlockingSockets(size_t total) {
  EchoPeer peer;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons((uint16_t)peer.port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, (struct sockaddr*)&at, sizeof at) != 0) {
    perror("connect");
    exit(1);
  }
  std::thread sender([fd, total] {
    for (size_t sent = 0, piece = 0; sent < total; sent += kPiece, ++piece) {
      const std::string& p = gPieces[piece % kDistinctPieces];
      if (!SendAll(fd, p.data(), p.size())) return;
    }
  });
  std::vector<char> buffer(kPiece);
  size_t received = 0;
  while (received < total) {
    ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    if (!Matches(received, buffer.data(), (size_t)n)) {
      fprintf(stderr, "blocking transfer corrupt\n");
      exit(1);
    }
    received += (size_t)n;
  }
  sender.join();
  close(fd);
  return received;
}

}  // namespace

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  size_t megabytes = argc > 1 && !counting ? (size_t)atol(argv[1]) : 256;
  size_t total = megabytes * kPiece;
  MakePieces();
  StringPieces();
  if (counting) {
    constexpr size_t kCounted = 64 * kPiece;
    ThroughTCPSocket(kPiece, 0, true);  // the allocator's blocks stand
    BenchMarkStart(1);
    size_t ours = ThroughTCPSocket(kCounted, 0, true);
    BenchMarkStop(1);
    BenchMarkStart(2);
    size_t theirs = ThroughBlockingSockets(kCounted);
    BenchMarkStop(2);
    return ours == kCounted && theirs == kCounted ? 0 : 1;
  }
  size_t ours = 0, theirs = 0, inPieces = 0;
  double tOurs, tTheirs;
  BenchBestTimes(
      2, [&] { ours = ThroughTCPSocket(total, 0); },
      [&] { theirs = ThroughBlockingSockets(total); }, &tOurs, &tTheirs);
  // For comparison only: the same with reads of at most 256 KB, whose
  // strings the allocator serves from its heap rather than from fresh pages.
  double tPieces = BenchBestTime(2, [&] { inPieces = ThroughTCPSocket(total, 256 * 1024); });
  if (ours != total || theirs != total || inPieces != total) {
    fprintf(stderr, "short transfer: %zu, %zu and %zu of %zu bytes\n", ours, theirs, inPieces,
            total);
    return 1;
  }
  printf("%zu MB echoed: TCPSocket %.3f s (%.1f MB/s), blocking sockets %.3f s (%.1f MB/s)\n",
         megabytes, tOurs, megabytes / tOurs, tTheirs, megabytes / tTheirs);
  printf("TCPSocket read in pieces of 256 KB: %.3f s (%.1f MB/s), %.3f times the blocking time\n",
         tPieces, megabytes / tPieces, tPieces / tTheirs);
  printf("ratio sockets_echo %.3f\n", tOurs / tTheirs);
  std::map<int, double> counts = BenchCountInstructions(argv[0], true);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions of 64 MB: TCPSocket %.0f, blocking sockets %.0f\n", counts[1],
           counts[2]);
    printf("ratio sockets_echo_insns %.3f\n", counts[1] / counts[2]);
  }
  return 0;
}
