/*
 * Gives the socket tests both ends of a connection they can control and watch. Events raised on an
 * owner object go through Log, which appends a text to the list behind OwnerEvents and then runs
 * the optional hook. PollUntil drives the sockets on the calling thread, while a LoopbackPeer
 * serves the far end with blocking calls on its own thread. The list, the hook and the counters
 * are globals that nothing here resets, so a test that compares them has to clear them first.
 */
#include "NetTestSupport.h"

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "net/core/SocketPollList.h"
#include "objects/classes/DefinitionConverter.h"

std::function<void(TestOwner*, const std::string&)> gOwnerEventHook;
bool gOwnerAbortsSending = false;
int gOwnersFinalized = 0;

std::vector<std::string>& OwnerEvents() {
  static std::vector<std::string> events;
  return events;
}

namespace {

void Log(RuntimeObject* owner, const std::string& text, const std::string& event) {
  // The text goes in before the hook runs, so a hook finds its own event in the list; the owner is
  // not touched afterwards, as the hook may have freed it.
  OwnerEvents().push_back(text);
  if (gOwnerEventHook) gOwnerEventHook((TestOwner*)owner, event);
}

void OnConnected(RuntimeObject* o) { Log(o, "Connected", "Connected"); }
void OnDataAvailable(RuntimeObject* o) { Log(o, "DataAvailable", "DataAvailable"); }
void OnSendComplete(RuntimeObject* o, bool aborted) {
  // The hook is told SendComplete in both cases; the logged text alone shows an abort.
  Log(o, aborted ? "SendComplete(aborted)" : "SendComplete", "SendComplete");
}
bool OnSendProgress(RuntimeObject* o, int32_t sent, int32_t left) {
  Log(o, "SendProgress " + std::to_string(sent) + " " + std::to_string(left), "SendProgress");
  // Read after Log, so a hook can still change the answer to this very event.
  return gOwnerAbortsSending;
}
void OnError(RuntimeObject* o) {
  Log(o, "Error " + std::to_string(((TestOwner*)o)->lastErrorCode), "Error");
}

void OwnerDestroyed(RuntimeObject*) {
  ++gOwnersFinalized;
  OwnerEvents().push_back("Finalized");
}

RuntimeClass* OwnerClass() {
  static RuntimeClass* c = SubclassWithHandlers(
      TCPSocketClassDefinition(), "TestSocketOwner",
      {{"Connected", (void*)OnConnected},
       {"DataAvailable", (void*)OnDataAvailable},
       {"SendComplete", (void*)OnSendComplete},
       {"SendProgress", (void*)OnSendProgress},
       {"Error", (void*)OnError}},
      OwnerDestroyed);
  return c;
}

}  // namespace

RuntimeClass* SubclassWithHandlers(ObjectDefinition* definition, const char* name,
                                   std::initializer_list<std::pair<const char*, void*>> handlers,
                                   ObjectRoutine destructor) {
  RuntimeClass* base = DefinitionRuntimeClass(definition);
  RuntimeClass* made = RuntimeNewClass(base, base->methodCount, base->interfaceCount,
                                       base->eventCount, base->memberCount, base->propertyCount);
  made->className = string(name).ExtractStringStorage();
  made->instanceSize = base->instanceSize;
  made->destructor = destructor;
  // Handlers are matched by event name: a name the class lacks is silently passed over, and events
  // not listed keep what RuntimeNewClass gave them.
  for (int32_t i = 0; i < made->eventCount; ++i) {
    std::string event = stringStorage::CString(made->eventTable[i].name);
    for (const auto& handler : handlers)
      if (event == handler.first) made->eventTable[i].handler = handler.second;
  }
  return made;
}

TestOwner* NewTestOwner() {
  return (TestOwner*)RuntimeNewObject(OwnerClass());
}

int32_t RefCount(TestOwner* owner) { return owner->header.refCount; }

bool PollUntil(const std::function<bool()>& done, double seconds) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (!done()) {
    bool work = RuntimePollSockets(false);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative: from 10.9 s to 12.1 s it is 2 - 0.8 = 1.2. done() is
    // asked once more because the last poll may have met it.
    if (now.tv_sec - start.tv_sec + (now.tv_nsec - start.tv_nsec) * 1e-9 > seconds) return done();
    if (!work) usleep(500);
  }
  return true;
}

bool Has(const std::vector<std::string>& list, const std::string& entry) {
  for (const std::string& e : list)
    if (e == entry) return true;
  return false;
}

LoopbackPeer::LoopbackPeer(std::function<void(int)> serve, int clients) {
  mListener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the kernel picks a free one and getsockname reads it back; if a step
  // fails, port() stays 0 and no thread starts.
  struct sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  if (mListener < 0 || bind(mListener, (struct sockaddr*)&at, sizeof at) != 0 ||
      listen(mListener, 8) != 0 || getsockname(mListener, (struct sockaddr*)&at, &length) != 0)
    return;
  mPort = ntohs(at.sin_port);
  int listener = mListener;
  mThread = std::thread([listener, serve, clients] {
    for (int i = 0; i < clients; ++i) {
      int fd = accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      serve(fd);
      close(fd);
    }
  });
}

LoopbackPeer::~LoopbackPeer() {
  // Shutdown wakes a thread blocked in accept; the close waits until after the join, so the
  // descriptor number cannot be reused under the thread. A serve call still running is not
  // interrupted, so its connection must end first.
  if (mListener >= 0) shutdown(mListener, SHUT_RDWR);
  Join();
  if (mListener >= 0) close(mListener);
}

void LoopbackPeer::Join() {
  if (mThread.joinable()) mThread.join();
}

bool SendAll(int fd, const void* bytes, size_t n) {
  const char* at = (const char*)bytes;
  while (n > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the test program.
    ssize_t sent = send(fd, at, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    at += sent;
    n -= (size_t)sent;
  }
  return true;
}

void EchoUntilClosed(int fd) {
  static thread_local char buffer[65536];
  for (;;) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0 || !SendAll(fd, buffer, (size_t)n)) return;
  }
}

void DrainUntilClosed(int fd) {
  static thread_local char buffer[65536];
  while (recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
}

int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  bind(fd, (struct sockaddr*)&at, sizeof at);
  getsockname(fd, (struct sockaddr*)&at, &length);
  close(fd);
  return ntohs(at.sin_port);
}

int ConnectBlocking(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons((uint16_t)port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, (struct sockaddr*)&at, sizeof at) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the chosen name into the array; if it fails, mPath stays empty and the
  // destructor does nothing.
  char pattern[] = "/tmp/qn-net-XXXXXX";
  if (mkdtemp(pattern)) mPath = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (mPath.empty()) return;
  if (DIR* dir = opendir(mPath.c_str())) {
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") unlink(Path(name).c_str());
    }
    closedir(dir);
  }
  rmdir(mPath.c_str());
}
