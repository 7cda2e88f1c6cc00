#include "platform/sockets/host_resolve.h"

#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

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

}  // namespace platform
