#include "net/NetLayer.h"

#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"
#include "net/objects/ServerSocketObject.h"
#include "net/objects/SocketObject.h"
#include "net/serial/SerialPorts.h"
#include "runtime/UpperLayers.h"
#include "runtime/debugger/DebuggerStopHolds.h"

void RegisterNetLayer() {
  NetLayerHooks hooks = {};
  hooks.startup = SocketStartup;
  hooks.shutdown = [] { SocketShutdown(); };
  hooks.pollSockets = [](bool skipOwned) { RuntimePollSockets(skipOwned); };
  hooks.pollSerialPorts = SerialPollAll;
  // No serial port is ever open yet.
  hooks.anyOpen = SocketAnyOpen;
  RegisterNetLayerHooks(hooks);
  RegisterSocketObjectOwners();
  RegisterServerSocketObjects();
  RegisterDebuggerStopHold(SocketHoldEvents, [] { SocketReleaseEvents(); });
}
