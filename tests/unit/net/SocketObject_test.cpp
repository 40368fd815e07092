// The entry points of the dialect's socket objects where an application
// run cannot see them well: nil objects, the Port that reads the live
// local port, the localhost spelling, the local address text.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "net/interfaces/NetworkInterfaces.h"
#include "net/objects/SocketObject.h"
#include "net/tcp/TCPSocketPosix.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

// Each test makes a fresh object through the runtime's class for the TCPSocket definition, calls
// the entry points on it directly and gives back its one reference with RuntimeUnlockObject. No
// test here runs the poll, so whatever is checked must hold as soon as the call returns.
class SocketObjectTest : public ::testing::Test {
 protected:
  static RuntimeObject* NewSocketObject() {
    return RuntimeNewObject(DefinitionRuntimeClass(TCPSocketClassDefinition()));
  }
};

// Adopt takes over the reference the getter handed out, so it is let go when held ends; the bytes
// are copied out before that. The explicit length keeps zero bytes inside the text.
std::string Take(stringStorage* s) {
  string held = string::Adopt(s);
  return std::string(held.CString(), (size_t)held.Length());
}

// Calls without an expectation pass by returning at all. A nil object's texts come back as null
// storage, its numbers as 0.
TEST_F(SocketObjectTest, NilObjectsAnswerEmptyValues) {
  SocketConnect(nullptr);
  socketDirectConnect(nullptr, nullptr, 80);
  SocketListen(nullptr);
  socketClose(nullptr);
  socketPoll(nullptr);
  SocketPurge(nullptr);
  SocketDisconnect(nullptr);
  SocketWrite(nullptr, nullptr);
  TCPSocketFlush(nullptr);
  EXPECT_EQ(nullptr, socketRead(nullptr, 5, nullptr));
  EXPECT_EQ(nullptr, SocketReadAll(nullptr, nullptr));
  EXPECT_EQ(nullptr, socketLookahead(nullptr, nullptr));
  EXPECT_EQ(nullptr, socketRemoteAddressGetter(nullptr, 0));
  EXPECT_EQ(nullptr, socketLocalAddressGetter(nullptr, 0));
  EXPECT_FALSE(TCPSocketEof(nullptr));
  EXPECT_FALSE(SocketIsConnected(nullptr));
  EXPECT_EQ(0u, socketGetEvents(nullptr));
  EXPECT_EQ(0, SocketPortGetter(nullptr, 0));
  EXPECT_EQ(0, socketLastErrorCode(nullptr));
  EXPECT_EQ(0, SocketGetHandle(nullptr));
  EXPECT_EQ(0, SocketBytesAvailable(nullptr));
  EXPECT_EQ(0, TCPSocketBytesLeftToSend(nullptr));
}

TEST_F(SocketObjectTest, PortReadsTheLivePortWhileListeningAndTheStoredOneOtherwise) {
  RuntimeObject* object = NewSocketObject();
  SocketPortSetter(object, 0, 0);
  // Port 0 lets the system choose, so the live port differs from the stored 0 and the two sources
  // can be told apart.
  SocketListen(object);
  int32_t live = SocketPortGetter(object, 0);
  EXPECT_GT(live, 0);
  EXPECT_EQ(0, SocketFields(object)->port) << "listening does not store the port";
  socketClose(object);
  EXPECT_EQ(0, SocketPortGetter(object, 0));
  SocketPortSetter(object, 0, 4321);
  EXPECT_EQ(4321, SocketPortGetter(object, 0));
  RuntimeUnlockObject(object);
}

TEST_F(SocketObjectTest, OnlyLocalhostInAnyLetterCaseBecomesTheLoopbackAddress) {
  struct Case {
    const char* address;
    const char* connectsTo;
  } cases[] = {{"localhost", "127.0.0.1"},
               {"LocalHost", "127.0.0.1"},
               {"LOCALHOST", "127.0.0.1"},
               {"127.0.0.2", "127.0.0.2"}};
  // A listener on every loopback address, so that no connect is refused
  // (a refusal resets the socket's address).
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in at = {};
  at.sin_family = AF_INET;
  socklen_t length = sizeof at;
  ASSERT_EQ(0, bind(listener, (struct sockaddr*)&at, sizeof at));
  // Nothing accepts these connections: the four cases fit in the backlog of 8.
  ASSERT_EQ(0, listen(listener, 8));
  ASSERT_EQ(0, getsockname(listener, (struct sockaddr*)&at, &length));
  for (const Case& c : cases) {
    RuntimeObject* object = NewSocketObject();
    string address(c.address);
    // sin_port is in network byte order, while the entry point takes a plain number.
    socketDirectConnect(object, address.Storage(), ntohs(at.sin_port));
    TCPSocketPosix* socket = static_cast<TCPSocketPosix*>(SocketFields(object)->socket);
    EXPECT_STREQ(c.connectsTo, socket->address.CString()) << c.address;
    EXPECT_STREQ(c.address, string(SocketFields(object)->address).CString())
        << "the Address property keeps what was given";
    socketClose(object);
    RuntimeUnlockObject(object);
  }
  close(listener);
}

TEST_F(SocketObjectTest, LocalAddressIsTheFirstInterfacesAddressMostSignificantByteFirst) {
  RuntimeObject* object = NewSocketObject();
  struct in_addr first;
  first.s_addr = NetworkInterfaceGetIPAddress(-1);
  EXPECT_EQ(std::string(inet_ntoa(first)), Take(socketLocalAddressGetter(object, 0)));
  RuntimeUnlockObject(object);
}

}  // namespace
