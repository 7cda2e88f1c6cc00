// Resolving a host name to its IPv4 addresses (or, for a server, to its IPv6
// and IPv4 addresses), blocking (the worker threads of
// the asynchronous lookups call it). The machine's own name and the empty name
// give the addresses of its active adapters, not what the resolver says: on most
// Linux machines /etc/hosts maps the own name to a loopback address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sockets.h"

namespace platform {

struct ResolvedHost {
  std::string officialName;
  std::vector<std::uint32_t> addresses;  // network byte order, never empty
};

// nullopt when the name cannot be resolved.
std::optional<ResolvedHost> ResolveHost(const std::string& name);

// A server's addresses of both families in the resolver's order (the own name:
// its adapters' IPv4 addresses).
struct ResolvedServer {
  std::string officialName;
  std::vector<SOCKADDR_INET> addresses;  // never empty
};
std::optional<ResolvedServer> ResolveServer(const std::string& name);

}  // namespace platform
