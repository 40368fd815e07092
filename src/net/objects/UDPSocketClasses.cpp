// The class descriptions of UDPSocket and Datagram, bound to the entry
// points of UDPSocketObject.cpp. UDPSocket takes Connect, Close, Poll and
// the common properties and events from SocketCore.
#include "builtins/encodings/TextEncoding.h"
#include "net/objects/UDPSocketObject.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Builds, as compile-time constants, the tables that describe two dialect classes to the runtime.
// Parameter rows feed the method rows, and the method and property rows feed the two class specs,
// which the functions at the end turn into object definitions. The classes are tied together: one
// form of Write takes a Datagram and Read returns one. Field-backed properties name their place by
// offset, so these rows depend on the object layouts.
constexpr ParameterSpec kGroup[] = {{"Group", gStringType}};
constexpr ParameterSpec kAddressAndData[] = {{"Address", gStringType}, {"Data", gStringType}};
constexpr ParameterSpec kDatagram[] = {{"data", DatagramClassDefinition}};
constexpr ParameterSpec kEncoding[] = {Optional("encoding", TextEncodingClassDefinition)};

// The two Write rows are overloads told apart by their parameters. The form with two strings wraps
// them in a Datagram and calls the other, so both send by the same path.
constexpr MethodSpec kUDPSocketMethods[] = {
    Function("JoinMulticastGroup", gBooleanType, kGroup, QN_ROUTINE(SocketJoinMulticastGroup)),
    Sub("LeaveMulticastGroup", kGroup, QN_ROUTINE(SocketLeaveMulticastGroup)),
    Sub("Write", kAddressAndData, QN_ROUTINE(UDPSocketWrite)),
    Sub("Write", kDatagram, QN_ROUTINE(UDPSocketWriteDatagram)),
    Function("Read", DatagramClassDefinition, kEncoding, QN_ROUTINE(UDPReadDatagram)),
};

// RouterHops and SendToSelf pair a field with a setter because a new value must reach the socket
// as well as the field. The other rows have no field and ask the socket at each read.
constexpr PropertySpec kUDPSocketProperties[] = {
    FieldProperty("RouterHops", gIntegerType, offsetof(UDPSocketObject, routerHops))
        .Setter(QN_ROUTINE(UDPSocketRouterHops)),
    FieldProperty("SendToSelf", gBooleanType, offsetof(UDPSocketObject, sendToSelf))
        .Setter(QN_ROUTINE(UDPSocketSetLoopback)),
    Property("PacketsAvailable", gIntegerType, QN_ROUTINE(PacketsAvailableGetter)),
    Property("BroadcastAddress", gStringType, QN_ROUTINE(UDPSocketGetBroadcast)),
    Property("PacketsLeftToSend", gIntegerType, QN_ROUTINE(UDPSocketPacketsLeftToSend)),
};

// No row has a setter: a change to a Datagram touches nothing but its field and counts when the
// object is next written.
constexpr PropertySpec kDatagramProperties[] = {
    FieldProperty("Address", gStringType, offsetof(DatagramObject, address)),
    FieldProperty("Data", gStringType, offsetof(DatagramObject, data)),
    FieldProperty("Port", gIntegerType, offsetof(DatagramObject, port)),
};

}  // namespace

constexpr ClassSpec kUDPSocketClass =
    ClassSpec("UDPSocket", UDPSocketClassDefinition, sizeof(UDPSocketObject))
        .Super(SocketCoreClassDefinition)
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(RuntimeUDPSocketConstructor))
        .Finalizer(QN_ROUTINE(RuntimeUDPSocketDestructor))
        .Methods(kUDPSocketMethods)
        .Properties(kUDPSocketProperties);

constexpr ClassSpec kDatagramClass =
    ClassSpec("Datagram", DatagramClassDefinition, sizeof(DatagramObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(RuntimeDatagramFinalizer))
        .Properties(kDatagramProperties);

ObjectDefinition* UDPSocketClassDefinition() { return DefinitionOf<kUDPSocketClass>(); }
ObjectDefinition* DatagramClassDefinition() { return DefinitionOf<kDatagramClass>(); }
