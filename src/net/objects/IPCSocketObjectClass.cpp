// The class description of IPCSocket, bound to the entry points of
// IPCSocketObject.cpp.
#include "net/objects/IPCSocketObject.h"
#include "net/objects/SocketStreamRows.h"
#include "objects/classes/ClassSpec.h"

namespace {

// ReadError and WriteError share one routine, which tests the stored error code for nonzero. Both
// therefore give the same answer whichever direction failed, until the next Connect or Listen
// clears the code.
constexpr MethodSpec kIPCSocketMethods[] = {
    Sub("Close", QN_ROUTINE(IPCSocketClose)),
    Sub("Poll", QN_ROUTINE(IPCSocketPoll)),
    Sub("Connect", QN_ROUTINE(IPCSocketConnect)),
    Sub("Listen", QN_ROUTINE(IPCSocketListen)),
    Function("Read", gStringType, kSocketReadParameters, QN_ROUTINE(IPCSocketRead)),
    Function("ReadAll", gStringType, kSocketEncodingParameter, QN_ROUTINE(IPCSocketReadAll)),
    Sub("Write", kSocketWriteParameters, QN_ROUTINE(IPCSocketWrite)),
    Function("Lookahead", gStringType, kSocketEncodingParameter, QN_ROUTINE(IPCSocketLookahead)),
    Function("EOF", gBooleanType, QN_ROUTINE(IPCSocketEOF)),
    Function("ReadError", gBooleanType, QN_ROUTINE(IPCSocketHadError)),
    Sub("Flush", QN_ROUTINE(IPCSocketFlush)),
    Function("WriteError", gBooleanType, QN_ROUTINE(IPCSocketHadError)),
};

// Path is a plain field at offset 32, so assigning it does not touch the socket; Connect and
// Listen read it when they start. The other three go through getter routines.
constexpr PropertySpec kIPCSocketProperties[] = {
    FieldProperty("Path", gStringType, offsetof(IPCSocketObject, path)),
    Property("LastErrorCode", gIntegerType, QN_ROUTINE(IPCSocketLastErrorGetter)),
    Property("IsConnected", gBooleanType, QN_ROUTINE(IPCSocketIsConnected)),
    Property("Handle", gIntegerType, QN_ROUTINE(IPCSocketGetHandle)),
};

// The events are inline variables in the header, so this table points at the same objects that the
// event manager raises.
constexpr EventDecl* const kIPCSocketEvents[] = {
    &IPCSocketConnectedEvent, &IPCSocketDataAvailableEvent, &IPCSocketErrorEvent};

}  // namespace

// The initializer makes the manager before the socket that reports to it, and the finalizer
// deletes them in reverse. The instance size, 40 bytes, is fixed by the header's assertions.
constexpr ClassSpec kIPCSocketClass =
    ClassSpec("IPCSocket", IPCSocketClassDefinition, sizeof(IPCSocketObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(IPCSocketInitializer))
        .Finalizer(QN_ROUTINE(IPCSocketFinalizer))
        .Methods(kIPCSocketMethods)
        .Properties(kIPCSocketProperties)
        .Events(kIPCSocketEvents);

// The events and the spec hold this function by address, so it can be defined after both.
ObjectDefinition* IPCSocketClassDefinition() { return DefinitionOf<kIPCSocketClass>(); }
