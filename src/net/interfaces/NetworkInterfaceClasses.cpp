// The descriptions of NetworkInterface and the Network module.
#include "net/interfaces/NetworkInterfaceObject.h"

namespace {

// The getters find the interface by its stored index on each read, so values follow the system's
// current state and are not cached in the object.
constexpr PropertySpec kInterfaceProperties[] = {
    Property("MACAddress", gStringType, QN_ROUTINE(SystemGetMACAddress)),
    Property("IPAddress", gStringType, QN_ROUTINE(SystemGetIPAddress)),
    Property("SubnetMask", gStringType, QN_ROUTINE(SystemGetSubnetMask)),
};

constexpr ParameterSpec kDNSAddress[] = {{"DNSAddress", gStringType}};
constexpr ParameterSpec kIPAddress[] = {{"IPAddress", gStringType}};

// The lookups run inside the call, so the caller waits for the resolver. IsConnected is bound to a
// routine that answers false whatever the network's state.
constexpr MethodSpec kNetworkMethods[] = {
    Function("IsConnected", gBooleanType, QN_ROUTINE(NetworkSafeToConnect)),
    Function("LookupIPAddress", gStringType, kDNSAddress, QN_ROUTINE(NetworkLookupIPAddress)),
    Function("LookupDNSAddress", gStringType, kIPAddress, QN_ROUTINE(NetworkLookupDNSAddress)),
};

// The System members that this layer answers.
constexpr Routine kSystemMembers[] = {QN_ROUTINE(SystemGetNetworkInterfaceCount),
                                      QN_ROUTINE(GetNetworkInterfaceObject),
                                      QN_ROUTINE(SystemGetNetwork)};

}  // namespace

// The initializer sets nothing: an instance is usable once GetNetworkInterfaceObject has stored
// its index. The extern declaration in the header gives this constant external linkage, which
// constexpr alone would not.
constexpr ClassSpec kNetworkInterfaceClass =
    ClassSpec("NetworkInterface", NetworkInterfaceClassDefinition, sizeof(NetworkInterfaceObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(NetworkInterfaceCtor))
        .Properties(kInterfaceProperties)
        .EntryPoints(kSystemMembers);

// No initializer is needed, since NetworkObject carries no state to set up.
constexpr ClassSpec kNetworkClass =
    ClassSpec("Network", NetworkClassDefinition, sizeof(NetworkObject))
        .ConsoleSafe()
        .Methods(kNetworkMethods);

// Spec and function refer to each other; the function's declaration in the header lets the spec
// name it before this definition.
ObjectDefinition* NetworkInterfaceClassDefinition() { return DefinitionOf<kNetworkInterfaceClass>(); }
ObjectDefinition* NetworkClassDefinition() { return DefinitionOf<kNetworkClass>(); }
