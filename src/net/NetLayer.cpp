#include "net/NetLayer.h"

#include "net/SocketPoll.h"
#include "net/SocketStartup.h"
#include "runtime/UpperLayers.h"

void RegisterNetLayer() {
  NetLayerHooks hooks = {};
  hooks.startup = SocketStartup;
  hooks.shutdown = SocketShutdown;
  hooks.pollSockets = RuntimePollSockets;
  hooks.pollSerialPorts = SerialPollAll;
  RegisterNetLayerHooks(hooks);
}
