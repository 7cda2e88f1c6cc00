#include "platform/host_entry.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::size_t WriteHostEntry(unsigned char* buf, std::size_t buflen, std::string_view name,
                           const std::vector<std::uint32_t>& addresses) {
  const std::size_t room = std::min<std::size_t>(buflen, MAXGETHOSTSTRUCT);
  const std::size_t needed = kHostEntryHeader + 4 * addresses.size() + name.size() + 1;
  if (addresses.empty() || room < kHostEntryHeader + 4 + 1) return 0;

  const std::size_t count =
      std::min({addresses.size(), kMaxHostAddresses, (room - kHostEntryHeader - 1) / 4});
  std::memset(buf, 0, room);
  buf[0] = static_cast<unsigned char>(count);
  unsigned char* p = buf + kHostEntryHeader;
  for (std::size_t i = 0; i < count; ++i, p += 4) std::memcpy(p, &addresses[i], 4);
  const std::size_t nameRoom = static_cast<std::size_t>(buf + room - p) - 1;
  std::memcpy(p, name.data(), std::min(name.size(), nameRoom));
  return needed;
}

bool HostEntryAddress(const unsigned char* buf, int n, std::uint32_t& address) {
  if (n < 0 || n >= buf[0]) return false;
  std::memcpy(&address, buf + kHostEntryHeader + 4 * static_cast<std::size_t>(n), 4);
  return true;
}

}  // namespace platform
