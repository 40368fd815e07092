/*
 * Drives a TCPSocketPosix in local mode and relays its events to a client. A path has to be set
 * before Connect or Listen, which otherwise return without an event. Calls go down to the
 * implementation, and its events come back through the delegate methods because this object
 * registers itself at construction. Without an implementation the calls do nothing or give an
 * empty, zero, false or -1 result.
 */
#include "net/ipc/IPCSocket.h"

#include "net/tcp/TCPSocketPosix.h"

// The implementation is declared before client and so is made first: TCPSocketNew must not fire an
// event, as client is not set yet.
IPCSocket::IPCSocket(IPCSocketDelegate* client)
    : implementation(TCPSocketNew(nullptr, nullptr, this)), client(client) {}

// The client is not owned and has to outlive this deletion, during which events may still arrive.
IPCSocket::~IPCSocket() { delete implementation; }

bool IPCSocket::InUse() { return implementation && implementation->InUse(); }

void IPCSocket::SetPath(const string& socketPath) {
  if (InUse()) Close();
  if (implementation) implementation->SetLocalPath(socketPath);
  path = socketPath;
}

void IPCSocket::Connect() {
  // Local mode: the address and port are not used; the path is.
  if (!path.IsEmpty() && implementation) implementation->Connect(string(), 0);
}

void IPCSocket::Listen() {
  // As in Connect, the path names the end point and the port 0 goes unused.
  if (!path.IsEmpty() && implementation) implementation->Listen(0);
}

string IPCSocket::Read(int32_t count) {
  return implementation ? implementation->Read(count) : string();
}

string IPCSocket::ReadAll() { return implementation ? implementation->ReadAll() : string(); }

string IPCSocket::Lookahead() { return implementation ? implementation->Lookahead() : string(); }

void IPCSocket::Write(const string& data) {
  if (implementation) implementation->Write(data);
}

int32_t IPCSocket::BytesAvailable() {
  return implementation ? implementation->BytesAvailable() : 0;
}

// 0 is a valid descriptor, so -1 stands for none.
int32_t IPCSocket::GetHandle() { return implementation ? implementation->GetHandle() : -1; }

void IPCSocket::Poll() {
  if (implementation) implementation->Poll();
}

void IPCSocket::Flush() {
  if (implementation) implementation->Flush();
}

void IPCSocket::Close() {
  if (!implementation) return;
  implementation->Close(false);
  // The path member stays set, so a later Connect or Listen still passes its check.
  implementation->Reset(true);
}

bool IPCSocket::IsConnected() { return implementation && implementation->IsConnected(); }

int32_t IPCSocket::LastError() { return implementation ? implementation->LastError() : 0; }

// Each passes the event on as its last step: the client may destroy this
// socket.
void IPCSocket::Connected(TCPSocket*) {
  if (client) client->Connected(this);
}
void IPCSocket::DataAvailable(TCPSocket*) {
  if (client) client->DataAvailable(this);
}
void IPCSocket::Error(TCPSocket*, int32_t code) {
  if (client) client->Error(this, code);
}
