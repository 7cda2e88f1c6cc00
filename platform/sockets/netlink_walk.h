// The walk over the messages of one netlink datagram as the kernel packs them:
// each message starts at the aligned end of the one before, and the last one
// may lack its padding.
#pragma once

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace platform::netlink {

// Calls visit(header, message) for each message of datagram in turn; message
// is its nlmsg_len bytes, header included, and header a copy (the datagram
// need not be aligned). The walk ends early when visit returns false. False
// when it stopped at a header that claims less than a header or more than the
// datagram holds, or at a tail too short for a header.
template <class Visit>
bool ForEachMessage(std::span<const std::uint8_t> datagram, Visit&& visit) {
  std::size_t offset = 0;
  while (offset < datagram.size()) {
    const std::size_t left = datagram.size() - offset;
    nlmsghdr header;
    if (left < sizeof header) return false;
    std::memcpy(&header, datagram.data() + offset, sizeof header);
    const std::size_t length = header.nlmsg_len;
    if (length < sizeof header || length > left) return false;
    if (!visit(header, datagram.subspan(offset, length))) return true;
    offset += NLMSG_ALIGN(length);
  }
  return true;
}

}  // namespace platform::netlink
