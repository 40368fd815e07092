// The interface queries and the name lookups.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <regex.h>
#include <string.h>

#include "NetTestSupport.h"
#include "net/interfaces/NetworkInterfaces.h"
#include "net/interfaces/NetworkLookups.h"

namespace {

// Built from pointer and length, so the comparison covers the whole string and not just the part
// before a zero byte.
std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

bool LooksLikeMAC(const std::string& text) {
  // Upper case is required: 0A:1B:2C:3D:4E:5F matches, 0a:1b:2c:3d:4e:5f does not.
  regex_t re;
  regcomp(&re, "^[0-9A-F]{2}(:[0-9A-F]{2}){5}$", REG_EXTENDED | REG_NOSUB);
  bool match = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
  regfree(&re);
  return match;
}

TEST(NetworkInterfaces, IndexMinusOneAndZeroNameTheSameInterface) {
  int32_t count = NetworkInterfaceCount();
  // Zero is allowed, since a machine with just the loopback has no interface to list; both indexes
  // must then give the same empty answer.
  ASSERT_GE(count, 0);
  EXPECT_EQ(NetworkInterfaceGetIPAddress(-1), NetworkInterfaceGetIPAddress(0));
  EXPECT_EQ(NetworkInterfaceGetSubnetMask(-1), NetworkInterfaceGetSubnetMask(0));
  EXPECT_EQ(Text(NetworkInterfaceGetMACAddress(-1)), Text(NetworkInterfaceGetMACAddress(0)));
  // Past the end, and below -1, there is nothing.
  for (int32_t index : {count, -2}) {
    // Valid indexes end at count - 1, so count is the first one past the end.
    EXPECT_EQ(NetworkInterfaceGetIPAddress(index), 0u);
    EXPECT_EQ(NetworkInterfaceGetSubnetMask(index), 0u);
    EXPECT_EQ(NetworkInterfaceGetBroadcastAddress(index), 0u);
    EXPECT_EQ(Text(NetworkInterfaceGetMACAddress(index)), "");
  }
}

TEST(NetworkInterfaces, AgreeWithTheSystemsListLessTheLoopback) {
  struct ifaddrs* list = nullptr;
  ASSERT_EQ(getifaddrs(&list), 0);
  std::vector<struct ifaddrs*> expected;
  for (struct ifaddrs* e = list; e; e = e->ifa_next)
    if (e->ifa_addr && e->ifa_addr->sa_family == AF_INET &&
        ((struct sockaddr_in*)e->ifa_addr)->sin_addr.s_addr != htonl(INADDR_LOOPBACK))
      expected.push_back(e);
  ASSERT_EQ(NetworkInterfaceCount(), (int32_t)expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    struct ifaddrs* e = expected[i];
    // Both sides are in network byte order, so they are compared without conversion.
    EXPECT_EQ(NetworkInterfaceGetIPAddress((int32_t)i),
              ((struct sockaddr_in*)e->ifa_addr)->sin_addr.s_addr);
    if (e->ifa_netmask)
      EXPECT_EQ(NetworkInterfaceGetSubnetMask((int32_t)i),
                ((struct sockaddr_in*)e->ifa_netmask)->sin_addr.s_addr);
    // The broadcast address shares its storage with a point-to-point link's destination address,
    // so the flag has to be tested before it is read.
    if ((e->ifa_flags & IFF_BROADCAST) && e->ifa_broadaddr)
      EXPECT_EQ(NetworkInterfaceGetBroadcastAddress((int32_t)i),
                ((struct sockaddr_in*)e->ifa_broadaddr)->sin_addr.s_addr);
    std::string mac = Text(NetworkInterfaceGetMACAddress((int32_t)i));
    // An empty text is accepted, for interfaces without a hardware address.
    if (!mac.empty()) EXPECT_TRUE(LooksLikeMAC(mac)) << mac;
  }
  freeifaddrs(list);
  // Skipping returns from the test, so it comes after the list is freed and the count of 0 has
  // been checked.
  if (expected.empty()) GTEST_SKIP() << "only the loopback interface here";
}

TEST(NetworkInterfaces, TheHardwareAddressIsTheInterfacesOwn) {
  if (NetworkInterfaceCount() < 1) GTEST_SKIP() << "only the loopback interface here";
  // The name of interface 0, found the way the query finds it.
  struct ifaddrs* list = nullptr;
  ASSERT_EQ(getifaddrs(&list), 0);
  std::string name;
  for (struct ifaddrs* e = list; e && name.empty(); e = e->ifa_next)
    if (e->ifa_addr && e->ifa_addr->sa_family == AF_INET &&
        ((struct sockaddr_in*)e->ifa_addr)->sin_addr.s_addr != htonl(INADDR_LOOPBACK))
      name = e->ifa_name;
  freeifaddrs(list);
  char path[128];
  snprintf(path, sizeof path, "/sys/class/net/%s/address", name.c_str());
  FILE* f = fopen(path, "r");
  if (!f) GTEST_SKIP() << "no " << path;
  char text[64] = "";
  fgets(text, sizeof text, f);
  fclose(f);
  // The system file holds lower case and a line end: 0a:1b:2c:3d:4e:5f plus newline becomes
  // 0A:1B:2C:3D:4E:5F before the comparison.
  std::string expected = text;
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  for (char& c : expected) c = (char)toupper((unsigned char)c);
  std::string mac = Text(NetworkInterfaceGetMACAddress(0));
  EXPECT_TRUE(LooksLikeMAC(mac)) << mac;
  EXPECT_EQ(mac, expected);
}

TEST(NetworkInterfaces, WithoutTheInterfaceListTheCountIsMinusOne) {
  // A null entry in the table stands for a system without the function; the old pointer returns
  // when the swap leaves scope.
  SocketFunctionSwap<decltype(SocketLibrary::getifaddrs)> none(&SocketLibrary::getifaddrs,
                                                                nullptr);
  // Here -1 tells a failed query from a machine with no interfaces to list, which gives 0.
  EXPECT_EQ(NetworkInterfaceCount(), -1);
  EXPECT_EQ(NetworkInterfaceGetIPAddress(0), 0u);
  EXPECT_EQ(Text(NetworkInterfaceGetMACAddress(0)), "");
}

TEST(NetworkLookups, AddressesOfDottedTextsAndOfLocalhost) {
  EXPECT_EQ(Text(NetworkLookupIPAddressImp(string("127.0.0.1"))), "127.0.0.1");
  EXPECT_EQ(Text(NetworkLookupIPAddressImp(string("localhost"))), "127.0.0.1");
  EXPECT_EQ(NetworkLookupIPAddressImp(string("localhost")).Encoding(), kEncodingASCII);
  EXPECT_EQ(Text(NetworkLookupDNSAddressImp(string("127.0.0.1"))), "127.0.0.1");
  // What this lookup gives for localhost depends on the machine, so just the presence of an answer
  // is checked.
  EXPECT_FALSE(Text(NetworkLookupDNSAddressImp(string("localhost"))).empty());
}

TEST(NetworkLookups, WithoutGetaddrinfoTheOldLookupsServe) {
  SocketFunctionSwap<decltype(SocketLibrary::getaddrinfo)> none(&SocketLibrary::getaddrinfo,
                                                                 nullptr);
  EXPECT_EQ(Text(NetworkLookupIPAddressImp(string("127.0.0.1"))), "127.0.0.1");
  EXPECT_EQ(Text(NetworkLookupIPAddressImp(string("localhost"))), "127.0.0.1");
  EXPECT_EQ(Text(NetworkLookupDNSAddressImp(string("127.0.0.1"))), "127.0.0.1");
  // A text that cannot be resolved comes back unchanged from this lookup.
  EXPECT_EQ(Text(NetworkLookupDNSAddressImp(string("not an address"))), "not an address");
}

TEST(NetworkLookups, WithoutInetNtopIPv4AddressesAreStillWritten) {
  SocketFunctionSwap<decltype(SocketLibrary::inet_ntop)> none(&SocketLibrary::inet_ntop,
                                                               nullptr);
  EXPECT_EQ(Text(NetworkLookupIPAddressImp(string("localhost"))), "127.0.0.1");
}

TEST(NetworkLookups, TheNetworkIsNeverAskedAndPPPIsInert) {
  EXPECT_FALSE(NetworkSafeToConnectImp());
  // Both calls must simply return and leave the status at 0.
  PPPConnectImp();
  PPPDisconnectImp();
  EXPECT_EQ(PPPStatusImp(), 0);
}

}  // namespace
