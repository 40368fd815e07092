// The class description of ServerSocket, bound to the entry points of
// ServerSocketObject.cpp.
#include "net/objects/ServerSocketObject.h"
#include "net/objects/SocketObject.h"
#include "objects/classes/ClassSpec.h"

namespace {

// StopListening is bound to ServerSocketClose, the routine the finalizer also runs before it
// deletes the listener.
constexpr MethodSpec kServerSocketMethods[] = {
    Sub("Listen", QN_ROUTINE(ServerSocketListen)),
    Sub("StopListening", QN_ROUTINE(ServerSocketClose)),
    Function("ActiveConnections", TypeRef::Named("TCPSocket()"), QN_ROUTINE(ServerSocketGetActiveSockets)),
};

// The two limits are read straight from their fields but written through setters, because a new
// maximum must also mark the listener's events. LocalAddress borrows the getter of the stream
// sockets, which works because networkInterface sits at offset 36 in both layouts.
constexpr PropertySpec kServerSocketProperties[] = {
    Property("Port", gIntegerType, QN_ROUTINE(ServerSocketPortGetter),
             QN_ROUTINE(ServerSocketPortSetter)),
    FieldProperty("MinimumSocketsAvailable", gIntegerType,
                  offsetof(ServerSocketObject, minimumSocketsAvailable))
        .Setter(QN_ROUTINE(ServerSocketSetMinSockets)),
    FieldProperty("MaximumSocketsConnected", gIntegerType,
                  offsetof(ServerSocketObject, maximumSocketsConnected))
        .Setter(QN_ROUTINE(ServerSocketSetMaxSockets)),
    Property("LocalAddress", gStringType, QN_ROUTINE(socketLocalAddressGetter)),
    Property("IsListening", gBooleanType, QN_ROUTINE(serverSocketIsListening)),
    FieldProperty("NetworkInterface", TypeRef::Named("NetworkInterface"),
                  offsetof(ServerSocketObject, networkInterface)),
    Property("Handle", gIntegerType, QN_ROUTINE(ServerSocketGetHandle)),
};

constexpr EventDecl* const kServerSocketEvents[] = {&ServerSocketAddSocketEvent,
                                                    &ServerSocketErrorEvent};

}  // namespace

// There is no Super, so no SocketCore rows are inherited; that is why Port, Handle and
// NetworkInterface have rows of their own here.
constexpr ClassSpec kServerSocketClass =
    ClassSpec("ServerSocket", ServerSocketClassDefinition, sizeof(ServerSocketObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(RuntimeServerSocketConstructor))
        .Finalizer(QN_ROUTINE(RuntimeServerSocketDestructor))
        .Methods(kServerSocketMethods)
        .Properties(kServerSocketProperties)
        .Events(kServerSocketEvents);

// The spec names this function and this function names the spec. Passing the function instead of
// its result lets the spec stay a compile-time constant.
ObjectDefinition* ServerSocketClassDefinition() { return DefinitionOf<kServerSocketClass>(); }
