/*
 * Decodes one datagram of a netlink address dump into IPv6 address records. The caller feeds in
 * datagrams until the step is Done or Failed, and records gathers the results across those calls.
 * Each message is filtered by sequence number, type, length and family before its attributes are
 * read.
 */
#include "platform/sockets/ipv6_dump.h"

#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/sockets/netlink_walk.h"

namespace platform {
namespace {

Ipv6AddressRecord RecordOf(const nlmsghdr* h) {
  const auto* ifa = static_cast<const ifaddrmsg*>(NLMSG_DATA(h));
  Ipv6AddressRecord r;
  r.prefixLength = ifa->ifa_prefixlen;
  r.scope = ifa->ifa_scope;
  // This header field has only 8 bits; a flag such as 0x100 arrives solely in the IFA_FLAGS
  // attribute, which replaces the value below.
  r.flags = ifa->ifa_flags;
  r.interfaceIndex = static_cast<int>(ifa->ifa_index);
  bool haveLocal = false;
  int len = static_cast<int>(IFA_PAYLOAD(h));
  // RTA_NEXT also lowers len, so RTA_OK stops the loop at the end of the payload or at a malformed
  // attribute.
  for (const rtattr* a = IFA_RTA(ifa); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
    const std::size_t size = RTA_PAYLOAD(a);
    if ((a->rta_type == IFA_ADDRESS && !haveLocal) || a->rta_type == IFA_LOCAL) {
      // IFA_LOCAL is the own end of a point-to-point link; otherwise the two agree.
      if (size == r.address.size()) std::memcpy(r.address.data(), RTA_DATA(a), size);
      haveLocal = haveLocal || a->rta_type == IFA_LOCAL;
    } else if (a->rta_type == IFA_FLAGS && size == sizeof(std::uint32_t)) {
      std::memcpy(&r.flags, RTA_DATA(a), sizeof(std::uint32_t));
    } else if (a->rta_type == IFA_CACHEINFO && size >= sizeof(ifa_cacheinfo)) {
      ifa_cacheinfo info;
      std::memcpy(&info, RTA_DATA(a), sizeof info);
      r.preferredLifetime = info.ifa_prefered;
      r.validLifetime = info.ifa_valid;
    }
  }
  return r;
}

}  // namespace

Ipv6DumpStep ReadIpv6Dump(std::span<const std::uint8_t> datagram, std::uint32_t sequence,
                          std::vector<Ipv6AddressRecord>& records) {
  // The netlink macros read the messages in place: the walk goes over an
  // aligned copy, so that each message it hands out is aligned whatever buffer
  // the datagram came in.
  std::vector<nlmsghdr> aligned(datagram.size() / sizeof(nlmsghdr) + 1);
  // The division rounds down, hence the extra element: 100 bytes get 7 headers of 16 bytes, 112 in
  // all. An empty span may have a null pointer, which memcpy must not be given.
  if (!datagram.empty()) std::memcpy(aligned.data(), datagram.data(), datagram.size());
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(aligned.data()), datagram.size());
  Ipv6DumpStep step = Ipv6DumpStep::More;
  netlink::ForEachMessage(bytes, [&](const nlmsghdr& h, std::span<const std::uint8_t> message) {
    // Messages with another sequence number are skipped before the type checks, so a stray end or
    // error cannot finish this dump.
    if (h.nlmsg_seq != sequence) return true;
    if (h.nlmsg_type == NLMSG_DONE) step = Ipv6DumpStep::Done;
    if (h.nlmsg_type == NLMSG_ERROR) step = Ipv6DumpStep::Failed;
    if (step != Ipv6DumpStep::More) return false;
    // The length must cover a whole ifaddrmsg before the family below is read.
    if (h.nlmsg_type != RTM_NEWADDR || h.nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) return true;
    const auto* inPlace = reinterpret_cast<const nlmsghdr*>(message.data());
    if (static_cast<const ifaddrmsg*>(NLMSG_DATA(inPlace))->ifa_family != AF_INET6) return true;
    records.push_back(RecordOf(inPlace));
    return true;
  });
  // Still More if no end or error was met; records added before a failure stay in the vector.
  return step;
}

}  // namespace platform
