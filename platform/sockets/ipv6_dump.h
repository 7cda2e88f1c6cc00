// Reading the kernel's answer to an RTM_GETADDR dump for AF_INET6, one
// datagram at a time. Pure: it looks only at the bytes it is given, so a
// datagram of any length or content is safe to hand it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ipv6_addresses.h"

namespace platform {

enum class Ipv6DumpStep {
  More,    // the dump goes on in the next datagram
  Done,    // NLMSG_DONE: the records are complete
  Failed,  // NLMSG_ERROR: the kernel refused the dump
};

// Appends the IPv6 address records of one datagram to records. Only messages
// of the request's sequence number count; other types, other families and
// messages too short for their header are skipped; the walk stops at a
// message whose length the datagram does not hold.
Ipv6DumpStep ReadIpv6Dump(std::span<const std::uint8_t> datagram, std::uint32_t sequence,
                          std::vector<Ipv6AddressRecord>& records);

}  // namespace platform
