/*
 * Plugs the sockets and serial ports into the runtime: RegisterNetLayer fills one table of hooks
 * for start, end and polling, then adds the System module's members and two debugger holds.
 * Nothing is opened or polled here; the runtime does that later through what was registered.
 */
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
  QN_PROVIDE(SystemInterfaceCount, SystemGetNetworkInterfaceCount);
  QN_PROVIDE(SystemInterfaceObject, GetNetworkInterfaceObject);
  QN_PROVIDE(SystemNetwork, SystemGetNetwork);
  QN_PROVIDE(SystemPPPStatus, socketPPPStatus);
  QN_PROVIDE(SystemPPPConnect, socketPPPConnect);
  QN_PROVIDE(SystemPPPDisconnect, socketPPPDisconnect);
}

}  // namespace

void RegisterNetLayer() {
  // The empty braces null every hook first, so one not assigned below is null rather than garbage.
  NetLayerHooks hooks = {};
  hooks.startup = SocketStartup;
  hooks.shutdown = [] { SocketShutdown(); };
  hooks.pollSockets = [](bool skipOwned) { RuntimePollSockets(skipOwned); };
  hooks.pollSerialPorts = SerialPollAll;
  hooks.anyOpen = [] { return SocketAnyOpen() || SerialAnyOpen(); };
  RegisterNetLayerHooks(hooks);
  RegisterSystemNetworkMembers();
  RegisterSystemSerialMembers();
  // The lambda drops the hold count that SocketReleaseEvents answers.
  RegisterDebuggerStopHold(kStopHoldSocketEvents, SocketHoldEvents, [] { SocketReleaseEvents(); });
  RegisterDebuggerStopHold(kStopHoldSerialPolls, SerialHoldPolls, SerialReleasePolls);
}
