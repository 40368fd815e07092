// The class descriptions of SocketCore, TCPSocket and Socket, bound to the
// entry points of SocketObject.cpp.
#include "net/objects/SocketObject.h"
#include "net/objects/SocketStreamRows.h"
#include "objects/classes/ClassSpec.h"

namespace {

// These rows serve datagram sockets as well: the first three routines work on any SocketCore, and
// SocketConnect tries a datagram bind before it looks for a stream socket.
constexpr MethodSpec kSocketCoreMethods[] = {
    Sub("Close", QN_ROUTINE(socketClose)),
    Sub("Poll", QN_ROUTINE(socketPoll)),
    Sub("Purge", QN_ROUTINE(SocketPurge)),
    Sub("Connect", QN_ROUTINE(SocketConnect)),
};

// Port goes through routines because a live socket's port takes precedence over the stored one,
// while NetworkInterface is bound to the field itself. LastErrorCode, IsConnected and Handle have
// no setter.
constexpr PropertySpec kSocketCoreProperties[] = {
    Property("Port", gIntegerType, QN_ROUTINE(SocketPortGetter), QN_ROUTINE(SocketPortSetter)),
    Property("LocalAddress", gStringType, QN_ROUTINE(socketLocalAddressGetter)),
    Property("LastErrorCode", gIntegerType, QN_ROUTINE(socketLastErrorCode)),
    Property("IsConnected", gBooleanType, QN_ROUTINE(SocketIsConnected)),
    FieldProperty("NetworkInterface", TypeRef::Named("NetworkInterface"),
                  offsetof(SocketObject, networkInterface)),
    Property("Handle", gIntegerType, QN_ROUTINE(SocketGetHandle)),
};

// These are declared against SocketCore so that stream and datagram classes share them; Connected
// and SendProgress belong to TCPSocket alone.
constexpr EventDecl* const kSocketCoreEvents[] = {
    &SocketDataAvailableEvent, &SocketErrorEvent, &SocketSendCompleteEvent};

// The debugger asks for the application's sockets by these names.
constexpr Routine kDebuggerEntryPoints[] = {QN_ROUTINE(DebuggerSocketCount),
                                            QN_ROUTINE(DebuggerSocketLookup)};

// Close and Disconnect differ: the inherited Close works on any socket and sets no error code,
// while Disconnect needs a connected stream socket, leaves the lost-connection code and raises
// Error.
constexpr MethodSpec kTCPSocketMethods[] = {
    Sub("Listen", QN_ROUTINE(SocketListen)),
    Function("Read", gStringType, kSocketReadParameters, QN_ROUTINE(socketRead)),
    Function("ReadAll", gStringType, kSocketEncodingParameter, QN_ROUTINE(SocketReadAll)),
    Sub("Write", kSocketWriteParameters, QN_ROUTINE(SocketWrite)),
    Sub("PPPConnect", QN_ROUTINE(socketPPPConnect)),
    Sub("PPPDisconnect", QN_ROUTINE(socketPPPDisconnect)),
    Sub("Disconnect", QN_ROUTINE(SocketDisconnect)),
    Function("Lookahead", gStringType, kSocketEncodingParameter, QN_ROUTINE(socketLookahead)),
    Function("EOF", gBooleanType, QN_ROUTINE(TCPSocketEof)),
    // Both answer whether LastErrorCode is set.
    Function("ReadError", gBooleanType, QN_ROUTINE(socketLastErrorCode)),
    Sub("Flush", QN_ROUTINE(TCPSocketFlush)),
    Function("WriteError", gBooleanType, QN_ROUTINE(socketLastErrorCode)),
};

// Address is bound to the field that SocketConnect reads, so it names the peer to connect to.
// RemoteAddress asks the socket itself, as do the two byte counts.
constexpr PropertySpec kTCPSocketProperties[] = {
    FieldProperty("Address", gStringType, offsetof(SocketObject, address)),
    Property("RemoteAddress", gStringType, QN_ROUTINE(socketRemoteAddressGetter)),
    Property("PPPStatus", gIntegerType, QN_ROUTINE(socketPPPStatus)),
    Property("BytesAvailable", gIntegerType, QN_ROUTINE(SocketBytesAvailable)),
    Property("BytesLeftToSend", gIntegerType, QN_ROUTINE(TCPSocketBytesLeftToSend)),
};

constexpr EventDecl* const kTCPSocketEvents[] = {&TCPSocketConnectedEvent,
                                                 &TCPSocketSendProgressEvent};

// Entry points that no row names.
constexpr Routine kTCPSocketEntryPoints[] = {
    QN_ROUTINE(socketDirectConnect),  QN_ROUTINE(socketGetEvents),
    QN_ROUTINE(pluginSocketListen),   QN_ROUTINE(pluginSocketRead),
    QN_ROUTINE(pluginSocketReadAll),  QN_ROUTINE(pluginSocketLookahead)};

}  // namespace

// There is no Initializer here, so this class makes no socket of its own; TCPSocket brings the
// routine that does. Until a socket exists, the entry points find null and give empty answers.
constexpr ClassSpec kSocketCoreClass =
    ClassSpec("SocketCore", SocketCoreClassDefinition, sizeof(SocketObject))
        .ConsoleSafe()
        .Methods(kSocketCoreMethods)
        .Properties(kSocketCoreProperties)
        .Events(kSocketCoreEvents)
        .BuildEntryPoints(kDebuggerEntryPoints);

// The two routines belong together: the first creates the socket that the second deletes. The size
// equals that of SocketCore, whose layout already has room for the address.
constexpr ClassSpec kTCPSocketClass =
    ClassSpec("TCPSocket", TCPSocketClassDefinition, sizeof(SocketObject))
        .Super(SocketCoreClassDefinition)
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(RuntimeSocketConstructor))
        .Finalizer(QN_ROUTINE(RuntimeSocketDestructor))
        .Methods(kTCPSocketMethods)
        .Properties(kTCPSocketProperties)
        .Events(kTCPSocketEvents)
        .EntryPoints(kTCPSocketEntryPoints);

// Adds no rows, fields or routines; everything comes from TCPSocket, including the making and
// deleting of the socket. The class test in IsTCPSocketObject also accepts it as a subclass.
constexpr ClassSpec kSocketClass = ClassSpec("Socket", SocketClassDefinition, sizeof(SocketObject))
                                       .Super(TCPSocketClassDefinition)
                                       .ConsoleSafe();

// Specs and events hold these functions, not their results, so a spec can refer to its own
// definition or its parent's and still be a compile-time constant.
ObjectDefinition* SocketCoreClassDefinition() { return DefinitionOf<kSocketCoreClass>(); }
ObjectDefinition* TCPSocketClassDefinition() { return DefinitionOf<kTCPSocketClass>(); }
ObjectDefinition* SocketClassDefinition() { return DefinitionOf<kSocketClass>(); }
