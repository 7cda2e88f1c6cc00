#include "platform/sockets/netlink_events.h"

#include <linux/rtnetlink.h>

#include "platform/sockets/netlink_walk.h"

namespace platform {

AddressEvents ParseAddressEvents(std::span<const std::uint8_t> datagram) {
  AddressEvents events;
  events.malformed = !netlink::ForEachMessage(datagram, [&](const nlmsghdr& header, std::span<const std::uint8_t>) {
    if (header.nlmsg_type == RTM_NEWADDR) ++events.added;
    if (header.nlmsg_type == RTM_DELADDR) ++events.removed;
    return true;
  });
  return events;
}

}  // namespace platform
