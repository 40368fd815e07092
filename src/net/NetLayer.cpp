#include "net/NetLayer.h"

#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"
#include "net/interfaces/NetworkInterfaceObject.h"
#include "net/objects/ServerSocketObject.h"
#include "net/objects/SocketObject.h"
#include "net/serial/SerialDevice.h"
#include "net/serial/SerialPorts.h"
#include "runtime/UpperLayers.h"
#include "runtime/debugger/DebuggerStopHolds.h"

void RegisterNetLayer() {
  NetLayerHooks hooks = {};
  hooks.startup = SocketStartup;
  hooks.shutdown = [] { SocketShutdown(); };
  hooks.pollSockets = [](bool skipOwned) { RuntimePollSockets(skipOwned); };
  hooks.pollSerialPorts = SerialPollAll;
  hooks.anyOpen = [] { return SocketAnyOpen() || SerialAnyOpen(); };
  RegisterNetLayerHooks(hooks);
  RegisterSocketObjectOwners();
  RegisterSystemNetworkMembers();
  RegisterSystemSerialMembers();
  RegisterServerSocketObjects();
  RegisterDebuggerStopHold(kStopHoldSocketEvents, SocketHoldEvents, [] { SocketReleaseEvents(); });
  RegisterDebuggerStopHold(kStopHoldSerialPolls, SerialHoldPolls, SerialReleasePolls);
}
