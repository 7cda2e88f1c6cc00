/*
 * Packs resolved addresses and a host name into a flat caller buffer and reads single addresses
 * back out. Both writers share one template that lays down a count byte, a layout byte, the
 * addresses from kHostEntryHeader on and then the zero-terminated name. The layout byte fixes the
 * slot size, 4 bytes for plain IPv4 or 16 for both families, so readers check it before they
 * compute an offset.
 */
#include "platform/host_entry.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

// Writes count addresses of size bytes each, which put(i, p) copies to p.
template <typename Put>
std::size_t WriteEntry(unsigned char* buf, std::size_t buflen, std::string_view name, std::size_t addresses,
                       std::size_t size, unsigned char layout, Put put) {
  const std::size_t room = std::min<std::size_t>(buflen, MAXGETHOSTSTRUCT);
  const std::size_t needed = kHostEntryHeader + size * addresses + name.size() + 1;
  // Nothing is written unless at least one address and the name's terminator fit.
  if (addresses == 0 || room < kHostEntryHeader + size + 1) return 0;

  // One byte is held back for the terminator: with 4-byte slots and 11 bytes after the header, (11
  // - 1) / 4 gives two addresses and leaves room for two name characters.
  const std::size_t count = std::min({addresses, kMaxHostAddresses, (room - kHostEntryHeader - 1) / size});
  std::memset(buf, 0, room);
  buf[0] = static_cast<unsigned char>(count);
  buf[1] = layout;
  unsigned char* p = buf + kHostEntryHeader;
  for (std::size_t i = 0; i < count; ++i, p += size) put(i, p);
  // A longer name is cut here; the memset has already put the zero behind it.
  const std::size_t nameRoom = static_cast<std::size_t>(buf + room - p) - 1;
  std::memcpy(p, name.data(), std::min(name.size(), nameRoom));
  // Counts the addresses and name characters that were left out as well.
  return needed;
}

}  // namespace

std::size_t WriteHostEntry(unsigned char* buf, std::size_t buflen, std::string_view name,
                           const std::vector<std::uint32_t>& addresses) {
  return WriteEntry(buf, buflen, name, addresses.size(), 4, 0,
                    [&](std::size_t i, unsigned char* p) { std::memcpy(p, &addresses[i], 4); });
}

std::size_t WriteServerHostEntry(unsigned char* buf, std::size_t buflen, std::string_view name,
                                 const std::vector<SOCKADDR_INET>& addresses) {
  return WriteEntry(buf, buflen, name, addresses.size(), 16, kBothFamilies, [&](std::size_t i, unsigned char* p) {
    if (addresses[i].family == 6) {
      std::memcpy(p, addresses[i].addr.data(), 16);
    } else {
      std::memcpy(p, kMappedPrefix, 12);
      std::memcpy(p + 12, addresses[i].addr.data(), 4);
    }
  });
}

bool HostEntryAddress(const unsigned char* buf, int n, std::uint32_t& address) {
  if (buf[1] != 0 || n < 0 || n >= buf[0]) return false;
  std::memcpy(&address, buf + kHostEntryHeader + 4 * static_cast<std::size_t>(n), 4);
  return true;
}

bool HostEntryAddress(const unsigned char* buf, int n, SOCKADDR_INET& address) {
  if (n < 0 || n >= buf[0]) return false;
  address = SOCKADDR_INET{};
  if (buf[1] != kBothFamilies) {
    std::memcpy(address.addr.data(), buf + kHostEntryHeader + 4 * static_cast<std::size_t>(n), 4);
    return true;
  }
  const unsigned char* p = buf + kHostEntryHeader + 16 * static_cast<std::size_t>(n);
  // The prefix alone marks an IPv4 slot, so an IPv6 address that is itself IPv4-mapped also comes
  // back as IPv4.
  if (std::memcmp(p, kMappedPrefix, 12) == 0) {
    std::memcpy(address.addr.data(), p + 12, 4);
  } else {
    address.family = 6;
    std::memcpy(address.addr.data(), p, 16);
  }
  return true;
}

}  // namespace platform
