// Route-netlink messages built the way the kernel writes them, for the tests
// and fuzz targets of the netlink readers.
#pragma once

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace tests {

// Appends a message: the header, then body padded to the netlink alignment.
inline void AppendNetlinkMessage(std::vector<std::uint8_t>& out, std::uint16_t type, std::uint32_t sequence,
                                 std::span<const std::uint8_t> body, std::uint16_t flags = 0) {
  nlmsghdr h{};
  h.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(body.size()));
  h.nlmsg_type = type;
  h.nlmsg_flags = flags;
  h.nlmsg_seq = sequence;
  const std::size_t at = out.size();
  out.resize(at + NLMSG_SPACE(body.size()), 0);
  std::memcpy(out.data() + at, &h, sizeof h);
  if (!body.empty()) std::memcpy(out.data() + at + NLMSG_HDRLEN, body.data(), body.size());
}

// Appends a route attribute with its value, padded to the attribute alignment.
inline void AppendRouteAttribute(std::vector<std::uint8_t>& out, std::uint16_t type, const void* value,
                                 std::size_t size) {
  const rtattr a{static_cast<unsigned short>(RTA_LENGTH(size)), type};
  const std::size_t at = out.size();
  out.resize(at + RTA_SPACE(size), 0);
  std::memcpy(out.data() + at, &a, sizeof a);
  if (size > 0) std::memcpy(out.data() + at + RTA_LENGTH(0), value, size);
}

}  // namespace tests
