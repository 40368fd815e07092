// Fixtures of the networking tests: owner objects that record their events,
// loopback peers on threads of their own, polling until something happens,
// and a way to change one function of the bound socket table for a test.
#pragma once
#include <arpa/inet.h>
#include <stddef.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "net/core/SocketLibrary.h"
#include "net/objects/SocketObject.h"
#include "net/tcp/TCPSocketDelegate.h"
#include "net/tcp/TCPSocketPosix.h"
#include "objects/core/RuntimeObject.h"

// An owner: an object of a TCPSocket subclass whose event handlers log,
// as compiled code makes one. Its fields are those of every socket object.
struct TestOwner {
  RuntimeObject header;
  SocketCore* core;  // made by the TCPSocket constructor
  int32_t port;
  int32_t lastErrorCode;
  RuntimeObject* networkInterface;  // nil: none
  stringStorage* address;
  TCPSocketPosix* socket() const { return dynamic_cast<TCPSocketPosix*>(core); }
};
static_assert(sizeof(TestOwner) == sizeof(SocketObject), "a socket object");
static_assert(offsetof(TestOwner, core) == offsetof(SocketObject, socket), "a socket object");
static_assert(offsetof(TestOwner, lastErrorCode) == offsetof(SocketObject, lastErrorCode),
              "a socket object");

// What the owners heard, in order ("Connected", "DataAvailable",
// "SendComplete", "SendComplete(aborted)", "SendProgress 5 0", "Error 103"),
// and "Finalized" when an owner's destructor ran (before its socket goes).
std::vector<std::string>& OwnerEvents();
// Called after an event is logged, with the owner and the event's name
// (tests close or free sockets from here).
extern std::function<void(TestOwner*, const std::string&)> gOwnerEventHook;
// What SendProgress answers (true: stop sending).
extern bool gOwnerAbortsSending;
// Destructor runs so far.
extern int gOwnersFinalized;

// A new owner (reference count 1) with a new socket of its own.
TestOwner* NewTestOwner();
int32_t RefCount(TestOwner* owner);

// A subclass of the class, as compiled code makes one, with handlers for
// the named events and an extra destructor (run before the class's own;
// null: none).
RuntimeClass* SubclassWithHandlers(ObjectDefinition* definition, const char* name,
                                   std::initializer_list<std::pair<const char*, void*>> handlers,
                                   ObjectRoutine destructor = nullptr);

// A delegate that logs like the owners, into its own list.
class LoggingDelegate : public TCPSocketDelegate {
 public:
  void Connected(TCPSocket*) override { log.push_back("Connected"); After("Connected"); }
  void DataAvailable(TCPSocket*) override { log.push_back("DataAvailable"); After("DataAvailable"); }
  void SendComplete(TCPSocket*) override { log.push_back("SendComplete"); After("SendComplete"); }
  void Error(TCPSocket*, int32_t code) override {
    log.push_back("Error " + std::to_string(code));
    After("Error");
  }
  void SendProgress(TCPSocket*, uint32_t sent, int32_t left) override {
    log.push_back("SendProgress " + std::to_string(sent) + " " + std::to_string(left));
    After("SendProgress");
  }
  std::vector<std::string> log;
  std::function<void(const std::string&)> after;

 private:
  void After(const std::string& event) {
    if (after) after(event);
  }
};

// Polls all sockets until done() or the time is up (seconds); answers
// done().
bool PollUntil(const std::function<bool()>& done, double seconds = 60);
// Whether the list holds the entry.
bool Has(const std::vector<std::string>& list, const std::string& entry);

// A listening loopback socket on a free port, served on a thread of its own
// with blocking calls: serve(connection) runs once per accepted client (up
// to clients of them), then the connection is closed.
class LoopbackPeer {
 public:
  explicit LoopbackPeer(std::function<void(int)> serve, int clients = 1);
  ~LoopbackPeer();
  int port() const { return mPort; }
  // Waits for the thread to end.
  void Join();

 private:
  int mListener = -1;
  int mPort = 0;
  std::thread mThread;
};

// Serving functions for LoopbackPeer.
void EchoUntilClosed(int fd);
void DrainUntilClosed(int fd);
bool SendAll(int fd, const void* bytes, size_t n);

// A port on 127.0.0.1 where nobody listens.
int ClosedPort();
// A blocking client socket connected to 127.0.0.1:port; -1 on failure.
int ConnectBlocking(int port);

// Replaces one member of the bound socket table while it lives.
template <typename F>
class SocketFunctionSwap {
 public:
  SocketFunctionSwap(F SocketLibrary::*member, F replacement) : mMember(member) {
    mSaved = SocketFunctions().*member;
    SocketFunctions().*member = replacement;
  }
  ~SocketFunctionSwap() { SocketFunctions().*mMember = mSaved; }

 private:
  F SocketLibrary::*mMember;
  F mSaved;
};

// A folder of the test's own under /tmp (socket paths must be short),
// removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  std::string Path(const std::string& name) const { return mPath + "/" + name; }

 private:
  std::string mPath;
};
