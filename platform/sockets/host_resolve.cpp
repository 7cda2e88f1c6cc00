/*
 * Turns a host name into an official name and a list of addresses, by one of two routes. The empty
 * name and the machine's own name take the adapters' IPv4 addresses; other names go to
 * getaddrinfo, which blocks. ResolveHost keeps IPv4 addresses as 32-bit values, while
 * ResolveServer carries both families as SOCKADDR_INET. Both report failure as nullopt rather than
 * as an empty list.
 */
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
  // The zeroed buffer and the size less one keep the result terminated even if the name fills it.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

// Host names compare without regard to letter case.
bool IsOwnName(const std::string& name) {
  // If the own name cannot be read it is empty, and then just the empty name matches.
  return name.empty() || strcasecmp(name.c_str(), OwnHostName().c_str()) == 0;
}

std::optional<ResolvedHost> ResolveOwnName(const std::string& name) {
  AdapterAddresses adapters = GetAdapterAddresses();
  if (!adapters) return std::nullopt;
  // With no active adapter the loopback address stands in, which keeps the list from being empty.
  if (adapters->empty()) adapters->push_back(kLoopback);
  return ResolvedHost{name.empty() ? OwnHostName() : name, std::move(*adapters)};
}

// The resolver's answer for name in its order, each address once: IPv4 only
// (AF_INET) or both families (AF_UNSPEC). False when there is none.
bool Resolve(const std::string& name, int family, std::string& officialName, std::vector<SOCKADDR_INET>& out) {
  addrinfo hints{};
  hints.ai_family = family;
  // Naming one socket type keeps getaddrinfo from listing an address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return false;
  officialName = name;
  for (const addrinfo* i = list; i != nullptr; i = i->ai_next) {
    // The canonical name comes with the first list entry, so out must be empty on entry; without
    // one, the name asked for stays.
    if (i->ai_canonname != nullptr && out.empty()) officialName = i->ai_canonname;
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
    // Linear search keeps the resolver's order, which sorting to drop duplicates would lose.
    if (std::none_of(out.begin(), out.end(), same)) out.push_back(a);
  }
  freeaddrinfo(list);
  return !out.empty();
}

std::optional<ResolvedHost> ResolveByResolver(const std::string& name) {
  ResolvedHost host;
  std::vector<SOCKADDR_INET> addresses;
  if (!Resolve(name, AF_INET, host.officialName, addresses)) return std::nullopt;
  for (const SOCKADDR_INET& a : addresses) {
    // AF_INET was asked for, so the first four bytes hold the whole address, still in network byte
    // order.
    std::uint32_t v4 = 0;
    std::memcpy(&v4, a.addr.data(), 4);
    host.addresses.push_back(v4);
  }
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
  ResolvedServer server;
  if (!Resolve(name, AF_UNSPEC, server.officialName, server.addresses)) return std::nullopt;
  return server;
}

}  // namespace platform
