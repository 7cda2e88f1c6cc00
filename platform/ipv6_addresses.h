// The machine's IPv6 addresses as the kernel lists them (netlink RTM_GETADDR),
// with the flags that tell stable, temporary, deprecated and tentative
// addresses apart. Tests replace the source of the list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The kernel's address flags (IFA_F_*) and scopes (RT_SCOPE_*), by value.
constexpr std::uint32_t kIfaTemporary = 0x01;
constexpr std::uint32_t kIfaNoDad = 0x02;
constexpr std::uint32_t kIfaOptimistic = 0x04;
constexpr std::uint32_t kIfaDadFailed = 0x08;
constexpr std::uint32_t kIfaHomeAddress = 0x10;
constexpr std::uint32_t kIfaDeprecated = 0x20;
constexpr std::uint32_t kIfaTentative = 0x40;
constexpr std::uint32_t kIfaPermanent = 0x80;
constexpr std::uint32_t kIfaManageTempAddr = 0x100;
constexpr int kScopeUniverse = 0;
constexpr int kScopeSite = 200;
constexpr int kScopeLink = 253;
constexpr int kScopeHost = 254;
// A lifetime that never runs out.
constexpr std::uint32_t kInfiniteLifetime = 0xFFFFFFFFu;

struct Ipv6AddressRecord {
  std::array<std::uint8_t, 16> address{};
  int prefixLength = 0;
  int scope = kScopeUniverse;
  std::uint32_t flags = 0;  // kIfa* bits
  std::uint32_t preferredLifetime = kInfiniteLifetime;  // seconds left
  std::uint32_t validLifetime = kInfiniteLifetime;
  int interfaceIndex = 0;
};

using Ipv6Addresses = std::optional<std::vector<Ipv6AddressRecord>>;
using Ipv6Source = std::function<Ipv6Addresses()>;

// The records from the current source (the kernel's unless replaced), in the
// kernel's order; nullopt when they cannot be read. Safe on any thread.
Ipv6Addresses GetIpv6Addresses();

// The kernel's own list.
Ipv6Addresses SystemIpv6Addresses();

// Replaces the source; an empty function restores the kernel's list. Returns
// the source that was in place.
Ipv6Source SetIpv6Source(Ipv6Source source);

// The address in its standard text form (RFC 5952), e.g. "2001:db8::1".
std::string Ipv6Text(const std::array<std::uint8_t, 16>& address);

}  // namespace platform
