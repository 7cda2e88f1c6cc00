#include "platform/sockets/host_resolve.h"

#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/netinfo.h"

namespace platform {
namespace {

const std::uint32_t kLoopback = htonl(INADDR_LOOPBACK);

std::string OwnHostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

// Host names compare without regard to letter case.
bool IsOwnName(const std::string& name) {
  return name.empty() || strcasecmp(name.c_str(), OwnHostName().c_str()) == 0;
}

std::optional<ResolvedHost> ResolveOwnName(const std::string& name) {
  AdapterAddresses adapters = GetAdapterAddresses();
  if (!adapters) return std::nullopt;
  if (adapters->empty()) adapters->push_back(kLoopback);
  return ResolvedHost{name.empty() ? OwnHostName() : name, std::move(*adapters)};
}

std::optional<ResolvedHost> ResolveByResolver(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return std::nullopt;
  ResolvedHost host{name, {}};
  for (const addrinfo* i = list; i != nullptr; i = i->ai_next) {
    if (i->ai_canonname != nullptr && host.addresses.empty()) host.officialName = i->ai_canonname;
    if (i->ai_family != AF_INET || i->ai_addr == nullptr) continue;
    const std::uint32_t a = reinterpret_cast<const sockaddr_in*>(i->ai_addr)->sin_addr.s_addr;
    if (std::find(host.addresses.begin(), host.addresses.end(), a) == host.addresses.end()) {
      host.addresses.push_back(a);
    }
  }
  freeaddrinfo(list);
  if (host.addresses.empty()) return std::nullopt;
  return host;
}

}  // namespace

std::optional<ResolvedHost> ResolveHost(const std::string& name) {
  return IsOwnName(name) ? ResolveOwnName(name) : ResolveByResolver(name);
}

std::optional<ResolvedServer> ResolveServer(const std::string& name) {
  if (IsOwnName(name)) {
    std::optional<ResolvedHost> own = ResolveOwnName(name);
    if (!own) return std::nullopt;
    ResolvedServer server{own->officialName, {}};
    for (const std::uint32_t a : own->addresses) {
      SOCKADDR_INET address;
      std::memcpy(address.addr.data(), &a, 4);
      server.addresses.push_back(address);
    }
    return server;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return std::nullopt;
  ResolvedServer server{name, {}};
  for (const addrinfo* i = list; i != nullptr; i = i->ai_next) {
    if (i->ai_canonname != nullptr && server.addresses.empty()) server.officialName = i->ai_canonname;
    if (i->ai_addr == nullptr) continue;
    SOCKADDR_INET a;
    if (i->ai_family == AF_INET6) {
      a.family = 6;
      std::memcpy(a.addr.data(), &reinterpret_cast<const sockaddr_in6*>(i->ai_addr)->sin6_addr, 16);
    } else if (i->ai_family == AF_INET) {
      std::memcpy(a.addr.data(), &reinterpret_cast<const sockaddr_in*>(i->ai_addr)->sin_addr, 4);
    } else {
      continue;
    }
    const auto same = [&a](const SOCKADDR_INET& b) { return b.SameHost(a); };
    if (std::none_of(server.addresses.begin(), server.addresses.end(), same)) server.addresses.push_back(a);
  }
  freeaddrinfo(list);
  if (server.addresses.empty()) return std::nullopt;
  return server;
}

}  // namespace platform
