// The host entry that a completed lookup leaves in the caller's buffer. The layout
// is this layer's own, kept free of pointers so that the first byte alone tells
// whether the buffer holds a result:
//
//   byte 0       the number of IPv4 addresses, 1 to kMaxHostAddresses (0: no result)
//   bytes 1-3    zero
//   bytes 4...   the addresses, 4 bytes each in network byte order
//   then         the official name, terminated by a zero byte (cut to fit)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

constexpr int MAXGETHOSTSTRUCT = 1024;  // the largest entry a lookup writes
constexpr std::size_t kHostEntryHeader = 4;
constexpr std::size_t kMaxHostAddresses = 254;

// Writes the entry into buf (buflen bytes, of which at most MAXGETHOSTSTRUCT are
// used; the rest of those is zeroed), keeping as many addresses as fit and cutting
// the name to the room left. Returns the bytes the whole entry needs, or 0 (buf
// untouched) when there is no address or not even one address and the name's
// terminator fit.
std::size_t WriteHostEntry(unsigned char* buf, std::size_t buflen, std::string_view name,
                           const std::vector<std::uint32_t>& addresses);

// The n-th address (from 0) of the entry in buf (MAXGETHOSTSTRUCT bytes); false
// when buf holds no entry or n is not below its number of addresses.
bool HostEntryAddress(const unsigned char* buf, int n, std::uint32_t& address);

}  // namespace platform
