// What kind of IPv4 address an address is, as far as publishing it goes: only a
// global address can be reached from the Internet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class AddressClass {
  Global,
  Private,        // 10/8, 172.16/12, 192.168/16 (RFC 1918)
  Shared,         // 100.64/10, a carrier's NAT (RFC 6598)
  Loopback,       // 127/8
  LinkLocal,      // 169.254/16
  Documentation,  // 192.0.2/24, 198.51.100/24, 203.0.113/24 (RFC 5737)
  Unspecified,    // 0/8, "this network"
  Multicast,      // 224/4
  Reserved,       // 240/4, the broadcast address among them
};

// The class of an address given in host byte order.
AddressClass ClassifyIpv4(std::uint32_t hostOrder);

// The address of a strict dotted-decimal text (four decimal parts 0 to 255, no
// blanks, no leading zeros beyond a lone 0), in host byte order.
std::optional<std::uint32_t> ParseDottedIpv4(std::string_view text);
std::string DottedIpv4(std::uint32_t hostOrder);

// Whether an address of this class can stand for the machine at all: a method
// that answers a loopback, link-local, unspecified, multicast or reserved
// address answered nothing usable. (A documentation address is a test
// network's global address.)
bool IsUsableAddress(AddressClass c);

// An address that the Internet cannot reach, seen where the public address was
// expected: private and shared ones.
bool IsBehindNat(AddressClass c);
