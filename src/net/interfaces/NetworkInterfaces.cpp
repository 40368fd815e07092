#include "net/interfaces/NetworkInterfaces.h"

#include <net/if.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>

#include <string>

#include "net/core/SocketLibrary.h"

namespace {

// What the walk keeps of the interface it was asked for: copies, since the
// system's list is freed before the walk returns.
struct InterfaceCopy {
  std::string name;
  uint32_t address = 0, mask = 0, broadcast = 0;
};

uint32_t IPv4Of(const struct sockaddr* a) {
  if (!a || a->sa_family != AF_INET) return 0;
  struct sockaddr_in in;
  memcpy(&in, a, sizeof in);
  return in.sin_addr.s_addr;
}

// Counts the interfaces; when wanted is one of them, copies it out and
// answers true in found. -1 when the list cannot be had.
int32_t WalkInterfaces(int32_t wanted, InterfaceCopy* copy, bool* found) {
  *found = false;
  SocketLibrary& lib = SocketFunctions();
  if (!lib.getifaddrs || !lib.freeifaddrs) return -1;
  struct ifaddrs* list = nullptr;
  if (lib.getifaddrs(&list) != 0) return -1;
  const uint32_t loopback = lib.htonl_(INADDR_LOOPBACK);
  int32_t count = 0;
  for (struct ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (IPv4Of(entry->ifa_addr) == loopback) continue;
    if (count == wanted && copy) {
      copy->name = entry->ifa_name ? entry->ifa_name : "";
      copy->address = IPv4Of(entry->ifa_addr);
      copy->mask = IPv4Of(entry->ifa_netmask);
      copy->broadcast = IPv4Of(entry->ifa_broadaddr);
      *found = true;
    }
    ++count;
  }
  lib.freeifaddrs(list);
  return count;
}

bool FindInterface(int32_t index, InterfaceCopy* copy) {
  if (index == -1) index = 0;
  bool found = false;
  if (index >= 0) WalkInterfaces(index, copy, &found);
  return found;
}

}  // namespace

int32_t NetworkInterfaceCount() {
  bool found;
  return WalkInterfaces(-1, nullptr, &found);
}

uint32_t NetworkInterfaceGetIPAddress(int32_t index) {
  InterfaceCopy copy;
  return FindInterface(index, &copy) ? copy.address : 0;
}

uint32_t NetworkInterfaceGetSubnetMask(int32_t index) {
  InterfaceCopy copy;
  return FindInterface(index, &copy) ? copy.mask : 0;
}

uint32_t NetworkInterfaceGetBroadcastAddress(int32_t index) {
  InterfaceCopy copy;
  return FindInterface(index, &copy) ? copy.broadcast : 0;
}

string NetworkInterfaceGetMACAddress(int32_t index) {
  InterfaceCopy copy;
  if (!FindInterface(index, &copy)) return string();
  struct ifreq request;
  memset(&request, 0, sizeof request);
  if (copy.name.empty() || copy.name.size() >= sizeof request.ifr_name) return string();
  memcpy(request.ifr_name, copy.name.data(), copy.name.size());
  SocketLibrary& lib = SocketFunctions();
  int fd = lib.socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return string();
  // Asked by the interface's own name: no walk over the system's records.
  bool ok = lib.ioctl(fd, SIOCGIFHWADDR, &request) == 0;
  lib.close(fd);
  if (!ok) return string();
  const uint8_t* hw = (const uint8_t*)request.ifr_hwaddr.sa_data;
  char text[18];
  snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", hw[0], hw[1], hw[2], hw[3], hw[4],
           hw[5]);
  return string(text);
}
