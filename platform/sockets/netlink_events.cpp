#include "platform/sockets/netlink_events.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>

namespace platform {

AddressEvents ParseAddressEvents(std::span<const std::uint8_t> datagram) {
  AddressEvents events;
  std::size_t offset = 0;
  while (offset < datagram.size()) {
    const std::size_t left = datagram.size() - offset;
    nlmsghdr header;
    if (left < sizeof header) {
      events.malformed = true;
      break;
    }
    std::memcpy(&header, datagram.data() + offset, sizeof header);  // the buffer need not be aligned
    const std::size_t length = header.nlmsg_len;
    if (length < sizeof header || length > left) {
      events.malformed = true;
      break;
    }
    if (header.nlmsg_type == RTM_NEWADDR) ++events.added;
    if (header.nlmsg_type == RTM_DELADDR) ++events.removed;
    // The next message starts at the aligned end of this one; the last one
    // may lack its padding.
    offset += NLMSG_ALIGN(length);
  }
  return events;
}

}  // namespace platform
