#include "net/core/SocketOwner.h"

namespace {

template <typename F>
void Keep(F* member, F value) {
  // A null leaves the present entry in place, so a partial registration never makes a hook null.
  if (value) *member = value;
}

// The entries are matched to members by position, so their order must follow the struct's.
SocketOwnerHooks gHooks = {
    [](RuntimeObject*) { return false; },
    [](RuntimeObject*, int32_t*) { return false; },
    [](RuntimeObject*, int32_t) {},
    [](RuntimeObject*) {},
    [](RuntimeObject*) {},
    [](RuntimeObject*, bool) {},
    [](RuntimeObject*, int32_t, int32_t) { return false; },
    [](RuntimeObject*) {},
};

}  // namespace

void RegisterSocketOwnerHooks(const SocketOwnerHooks& h) {
  Keep(&gHooks.isTCPSocket, h.isTCPSocket);
  Keep(&gHooks.networkInterface, h.networkInterface);
  Keep(&gHooks.setLastErrorCode, h.setLastErrorCode);
  Keep(&gHooks.connected, h.connected);
  Keep(&gHooks.dataAvailable, h.dataAvailable);
  Keep(&gHooks.sendComplete, h.sendComplete);
  Keep(&gHooks.sendProgress, h.sendProgress);
  Keep(&gHooks.error, h.error);
}

const SocketOwnerHooks& SocketOwners() { return gHooks; }
