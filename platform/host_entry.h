// The host entry that a completed lookup leaves in the caller's buffer. The layout
// is this layer's own, kept free of pointers so that the first byte alone tells
// whether the buffer holds a result:
//
//   byte 0       the number of addresses, 1 to kMaxHostAddresses (0: no result)
//   byte 1       0: IPv4 addresses of 4 bytes each (the own name's lookups);
//                kBothFamilies: addresses of 16 bytes each, IPv4 ones in the
//                IPv4-mapped form ::ffff:a.b.c.d (the servers' lookups)
//   bytes 2-3    zero
//   bytes 4...   the addresses in network byte order
//   then         the official name, terminated by a zero byte (cut to fit)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sockets.h"

namespace platform {

constexpr int MAXGETHOSTSTRUCT = 1024;  // the largest entry a lookup writes
constexpr std::size_t kHostEntryHeader = 4;
constexpr std::size_t kMaxHostAddresses = 254;
constexpr unsigned char kBothFamilies = 16;

// Writes the entry into buf (buflen bytes, of which at most MAXGETHOSTSTRUCT are
// used; the rest of those is zeroed), keeping as many addresses as fit and cutting
// the name to the room left. Returns the bytes the whole entry needs, or 0 (buf
// untouched) when there is no address or not even one address and the name's
// terminator fit.
std::size_t WriteHostEntry(unsigned char* buf, std::size_t buflen, std::string_view name,
                           const std::vector<std::uint32_t>& addresses);
// The same for addresses of both families (byte 1 kBothFamilies).
std::size_t WriteServerHostEntry(unsigned char* buf, std::size_t buflen, std::string_view name,
                                 const std::vector<SOCKADDR_INET>& addresses);

// The n-th address (from 0) of the IPv4 entry in buf (MAXGETHOSTSTRUCT bytes);
// false when buf holds no such entry or n is not below its number of addresses.
bool HostEntryAddress(const unsigned char* buf, int n, std::uint32_t& address);
// The n-th address of an entry of either layout (port 0).
bool HostEntryAddress(const unsigned char* buf, int n, SOCKADDR_INET& address);

}  // namespace platform
