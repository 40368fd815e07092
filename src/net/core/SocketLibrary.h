// The C library's socket and name functions, bound once into one table.
// Every socket operation of the networking layer calls through it, so the
// layer stays down (error 100) when the system lacks a function it cannot
// do without. The members stand in a fixed order. Twenty-two are required;
// the other eight (ntohs, ntohl, unlink, getifaddrs, freeifaddrs,
// getaddrinfo, freeaddrinfo, inet_ntop) are optional, and their users test
// the pointer and fall back.
#pragma once
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <stdint.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

struct SocketLibrary {
  in_addr_t (*inet_addr)(const char* text);
  struct hostent* (*gethostbyname)(const char* name);
  int (*socket)(int domain, int type, int protocol);
  int (*connect)(int fd, const struct sockaddr* address, socklen_t length);
  // The byte-order helpers carry a trailing underscore: the C library may
  // define their names as macros.
  uint16_t (*htons_)(uint16_t v);
  uint32_t (*htonl_)(uint32_t v);
  uint16_t (*ntohs_)(uint16_t v);
  uint32_t (*ntohl_)(uint32_t v);
  int (*bind)(int fd, const struct sockaddr* address, socklen_t length);
  int (*listen)(int fd, int backlog);
  int (*getpeername)(int fd, struct sockaddr* address, socklen_t* length);
  char* (*inet_ntoa)(struct in_addr address);
  // poll, not select: descriptors above 1023 are as good as any.
  int (*poll)(struct pollfd* watched, nfds_t count, int timeoutMs);
  int (*close)(int fd);
  int (*fcntl)(int fd, int command, ...);
  ssize_t (*send)(int fd, const void* bytes, size_t n, int flags);
  ssize_t (*recv)(int fd, void* bytes, size_t n, int flags);
  int (*accept)(int fd, struct sockaddr* address, socklen_t* length);
  ssize_t (*recvfrom)(int fd, void* bytes, size_t n, int flags, struct sockaddr* from,
                      socklen_t* length);
  ssize_t (*sendto)(int fd, const void* bytes, size_t n, int flags, const struct sockaddr* to,
                    socklen_t length);
  int (*getsockname)(int fd, struct sockaddr* address, socklen_t* length);
  int (*getsockopt)(int fd, int level, int option, void* value, socklen_t* length);
  int (*unlink)(const char* path);
  int (*getifaddrs)(struct ifaddrs** list);
  void (*freeifaddrs)(struct ifaddrs* list);
  int (*getaddrinfo)(const char* node, const char* service, const struct addrinfo* hints,
                     struct addrinfo** results);
  void (*freeaddrinfo)(struct addrinfo* results);
  const char* (*inet_ntop)(int family, const void* address, char* text, socklen_t size);
  int (*ioctl)(int fd, unsigned long request, ...);
  int (*setsockopt)(int fd, int level, int option, const void* value, socklen_t length);
};
static_assert(sizeof(SocketLibrary) == 30 * sizeof(void*), "thirty functions, no padding");

// Fills the table on the first call only; records and answers whether every
// required function is present. Later calls answer the recorded result.
bool SocketBindLibrary();
// The bound table (bound on first use). Tests may take an optional function
// out to see its users fall back.
SocketLibrary& SocketFunctions();
// Whether a table holds every function the layer cannot do without.
bool SocketLibraryComplete(const SocketLibrary& library);
