#include "net/NetLayer.h"

#include "builtins/system/SystemModule.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"
#include "net/interfaces/NetworkInterfaceObject.h"
#include "net/objects/SocketObject.h"
#include "net/serial/SerialDevice.h"
#include "net/serial/SerialPorts.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/debugger/DebuggerStopHolds.h"

namespace {

// The System module's network members.
void RegisterSystemNetworkMembers() {
  SetSystemProvided(kSystemInterfaceCount, reinterpret_cast<void*>(SystemGetNetworkInterfaceCount));
  SetSystemProvided(kSystemInterfaceObject, reinterpret_cast<void*>(GetNetworkInterfaceObject));
  SetSystemProvided(kSystemNetwork, reinterpret_cast<void*>(SystemGetNetwork));
  SetSystemProvided(kSystemPPPStatus, reinterpret_cast<void*>(socketPPPStatus));
  SetSystemProvided(kSystemPPPConnect, reinterpret_cast<void*>(socketPPPConnect));
  SetSystemProvided(kSystemPPPDisconnect, reinterpret_cast<void*>(socketPPPDisconnect));
}

}  // namespace

void RegisterNetLayer() {
  NetLayerHooks hooks = {};
  hooks.startup = SocketStartup;
  hooks.shutdown = [] { SocketShutdown(); };
  hooks.pollSockets = [](bool skipOwned) { RuntimePollSockets(skipOwned); };
  hooks.pollSerialPorts = SerialPollAll;
  hooks.anyOpen = [] { return SocketAnyOpen() || SerialAnyOpen(); };
  RegisterNetLayerHooks(hooks);
  RegisterSystemNetworkMembers();
  RegisterSystemSerialMembers();
  RegisterDebuggerStopHold(SocketHoldEvents, [] { SocketReleaseEvents(); });
  RegisterDebuggerStopHold(SerialHoldPolls, SerialReleasePolls);
}
