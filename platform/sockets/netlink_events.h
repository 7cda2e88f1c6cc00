// Reading a batch of route-netlink messages as the kernel sends them to a
// member of the address groups: whether any of them announced an address that
// was added or removed. Pure: it looks only at the bytes it is given, so a
// message of any length or content is safe to hand it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct AddressEvents {
  int added = 0;     // RTM_NEWADDR messages
  int removed = 0;   // RTM_DELADDR messages
  bool malformed = false;  // a header that claims more than the batch holds, or less than a header

  bool Any() const { return added + removed > 0; }
};

// Walks the netlink messages of one datagram. Messages of other types (links,
// routes, NLMSG_DONE, NLMSG_ERROR) are skipped; the walk stops at a malformed
// header, keeping what it counted before it.
AddressEvents ParseAddressEvents(std::span<const std::uint8_t> datagram);

}  // namespace platform
