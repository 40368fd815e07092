// The pool of a ServerSocket's listener. The listener never becomes a
// connection itself: it keeps ready socket objects that the application
// hands it through the ServerSocket's AddSocket event, gives each accepted
// connection to one of them, limits the connections at a time, and asks
// for new ones as connections are taken. The pool holds the application's
// objects by the reference AddSocket returned, which becomes each socket's
// hold on its owner (released by the socket's next ordinary close).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/containers/SimpleVector.h"

class TCPSocket;
class TCPSocketPosix;
class SocketOwner;

struct TCPSocketPool {
  SimpleVector<RuntimeObject*> pool;    // ready socket objects, waiting
  SimpleVector<RuntimeObject*> active;  // socket objects holding a connection
  int32_t minimumAvailable = 0;
  int32_t connectionsRemaining = 0;
  RuntimeObject* server = nullptr;  // the ServerSocket object (not held)
  SocketOwner* serverInterface = nullptr;  // what the pool asks of it
  bool filled = false;              // the first fill has run
  // A fill is under way (its handlers may close the listener), and the
  // listener closed meanwhile: the fill ends the pool when it returns.
  bool filling = false;
  bool orphaned = false;
};

// A new pool for the ServerSocket that owns the listener, asking it through
// its interface (net/core/SocketOwner.h); null when the owner is none or
// no ServerSocket.
TCPSocketPool* TCPSocketPoolFor(RuntimeObject* owner, SocketOwner* ownerInterface);
void TCPSocketPoolFree(TCPSocketPool* pool);

// Sockets added to the pool by one refill round.
enum : int32_t { kTCPSocketPoolRefillStep = 10 };

// One round of filling. Answers whether the pool is full enough; *added
// counts the sockets it took in. When the listener closed during the round
// (a handler did it), the pool is left orphaned, for the caller to free.
bool TCPSocketPoolFill(TCPSocketPool* pool, int32_t* added);
// Gives an accepted descriptor to the last pooled socket; false when the
// pool is empty or the connection limit is reached (the caller closes the
// descriptor: the client is dropped). The socket's events run at once.
bool TCPSocketPoolHandOff(TCPSocketPool* pool, TCPSocket* listener, int descriptor);
// A socket waiting in the pool closes: it leaves the pool.
void TCPSocketPoolForget(TCPSocketPool* pool, TCPSocket* waiting);
// A socket the listener handed a connection closes: one connection more is
// allowed, and the pool is refilled.
void TCPSocketPoolRelease(TCPSocketPool* pool, TCPSocket* listener, TCPSocket* closing);
// The listener closes: the sockets it handed connections no longer report
// back; unless it is being destroyed (keep), the pooled sockets close too
// and the pool goes (the caller forgets it). Active connections stay open.
void TCPSocketPoolListenerClosed(TCPSocketPool* pool, TCPSocket* listener, bool keep);
