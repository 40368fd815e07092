/*
 * Turns the byte stream of a debugger socket into command lines for the delegates, and their
 * answers into UTF-8 lines for the socket. The socket reports to the connection, which cuts
 * complete lines from the receive buffer, splits each into command and argument, and passes them
 * to every delegate. The two concrete classes differ in how they listen, connect and close;
 * framing and notification are shared.
 */
#include "runtime/debugger/DebuggerConnection.h"

#include <algorithm>

#include "support/memory/CString.h"

void DebuggerConnection::AddDelegate(DebuggerConnectionDelegate* delegate) {
  if (delegate) mDelegates.push_back(delegate);
}

void DebuggerConnection::RemoveDelegate(DebuggerConnectionDelegate* delegate) {
  mDelegates.erase(std::remove(mDelegates.begin(), mDelegates.end(), delegate), mDelegates.end());
}

// The newest delegate first, over a snapshot: a delegate may change the list.
template <typename Notify>
void DebuggerConnection::NotifyAll(Notify notify) {
  // A delegate removed during the walk is still called from the copy, so it has to stay alive
  // until the walk ends.
  std::vector<DebuggerConnectionDelegate*> snapshot = mDelegates;
  for (size_t i = snapshot.size(); i-- > 0;) notify(snapshot[i]);
}

void DebuggerConnection::SocketConnected(DebuggerSocket* socket) {
  NotifyAll([](DebuggerConnectionDelegate* d) { d->Connected(); });
}

void DebuggerConnection::SocketDataAvailable(DebuggerSocket* socket) {
  // Every complete line in the buffer; a line without its end waits for
  // more data.
  for (;;) {
    // Replies the peer has not taken yet hold its further commands back.
    if (socket->Backlogged()) {
      socket->DeliverAgain();
      return;
    }
    std::string_view pending = socket->Lookahead();
    // Resumes where the last search stopped. If "BR 1" arrives first, mScanned becomes 4; once "0"
    // and the line end follow, the search starts at 4 and finds the end at 5. The minimum covers a
    // buffer that is now shorter than mScanned.
    size_t end = pending.find((char)QN_DEBUG_LINE_END, std::min(mScanned, pending.size()));
    if (end == std::string_view::npos) {
      mScanned = pending.size();
      // A line longer than the socket holds can never end: whatever sends
      // it is no debugger, and the link is as good as lost.
      if (pending.size() >= DebuggerSocket::kMostReceived) {
        socket->Close();
        // Called directly so that the delegates hear Disconnected for this close too.
        SocketError(socket, QN_DEBUG_ERROR_LOST);
      }
      return;
    }
    // The bytes behind this line have not been searched yet, so the next round starts at the
    // front.
    mScanned = 0;
    std::string line = socket->Read(end + 1);
    line.pop_back();
    // Only the first separator divides: "SS 10 a b" gives the command "SS" and the argument "10 a
    // b". A line without one is all command, with an empty argument.
    size_t blank = line.find((char)QN_DEBUG_SEPARATOR);
    std::string command = line.substr(0, blank);
    std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    string c(command.data(), (int32_t)command.size(), kEncodingUTF8);
    string a(argument.data(), (int32_t)argument.size(), kEncodingUTF8);
    NotifyAll([&](DebuggerConnectionDelegate* d) { d->HandleMessage(c, a); });
  }
}

// Other codes are dropped here, so a failed connection attempt brings the delegates no call.
void DebuggerConnection::SocketError(DebuggerSocket* socket, int32_t code) {
  if (code == QN_DEBUG_ERROR_LOST)
    NotifyAll([](DebuggerConnectionDelegate* d) { d->Disconnected(); });
}

// Only builds the bytes; the callers write them. The length is taken after the conversion, which
// can change the number of bytes.
std::string DebuggerConnection::FrameLine(const string& text) {
  string utf8 = text.GetUTF8String();
  std::string bytes(utf8.CString(), (size_t)utf8.Length());
  bytes.push_back((char)QN_DEBUG_LINE_END);
  return bytes;
}

// The socket keeps reporting to this object, which therefore must not move; the base class forbids
// copying.
IPCSocketConnection::IPCSocketConnection(const std::string& path) : mPath(path), mSocket(this) {}

void IPCSocketConnection::SendLine(string& line) {
  line = line.GetUTF8String();
  mSocket.Write(FrameLine(line));
}

void IPCSocketConnection::Send(const string& command, const string& argument) {
  string line = command + string(" ") + argument;
  SendLine(line);
}

void IPCSocketConnection::Listen() {
  mSocket.SetPath(mPath);
  mSocket.Listen();
}

void IPCSocketConnection::Close() { mSocket.Close(); }

void IPCSocketConnection::Connect() {
  mSocket.SetPath(mPath);
  mSocket.Connect();
}

TCPSocketConnection::TCPSocketConnection(const string& host, int32_t port)
    : mHost(host), mPort(port), mWire(this) {}

void TCPSocketConnection::SendLine(string& line) {
  line = line.GetUTF8String();
  mWire.Write(FrameLine(line));
}

void TCPSocketConnection::Send(const string& command, const string& argument) {
  string line = command + string(" ") + argument;
  SendLine(line);
}

void TCPSocketConnection::Listen() { mWire.Listen(mPort); }

void TCPSocketConnection::Close() {
  if (mWire.IsOpen()) mWire.Close();
}

void TCPSocketConnection::Connect() {
  mWire.Connect(std::string(mHost.CString(), (size_t)mHost.Length()), mPort);
}

// Only the text is compared, with no name lookup: "localhost" gets a TCP connection, on the
// default port.
SmartRef<DebuggerConnection> DebuggerConnectionCreate(const string& host) {
  if (ustrcmpi(host.CString(), QN_DEBUG_LOCAL_HOST) == 0)
    return SmartRef<DebuggerConnection>(new IPCSocketConnection());
  return SmartRef<DebuggerConnection>(new TCPSocketConnection(host));
}
