#include "platform/sockets/ipv6_dump.h"

#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {
namespace {

Ipv6AddressRecord RecordOf(const nlmsghdr* h) {
  const auto* ifa = static_cast<const ifaddrmsg*>(NLMSG_DATA(h));
  Ipv6AddressRecord r;
  r.prefixLength = ifa->ifa_prefixlen;
  r.scope = ifa->ifa_scope;
  r.flags = ifa->ifa_flags;
  r.interfaceIndex = static_cast<int>(ifa->ifa_index);
  bool haveLocal = false;
  int len = static_cast<int>(IFA_PAYLOAD(h));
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
  // The netlink macros read the headers in place: an aligned copy makes that
  // safe whatever buffer the datagram came in.
  std::vector<nlmsghdr> aligned(datagram.size() / sizeof(nlmsghdr) + 1);
  if (!datagram.empty()) std::memcpy(aligned.data(), datagram.data(), datagram.size());
  int len = static_cast<int>(std::min<std::size_t>(datagram.size(), INT_MAX));
  // NLMSG_OK, written without its comparison of signed and unsigned lengths.
  const auto fits = [&](const nlmsghdr* h) {
    return len >= static_cast<int>(sizeof(nlmsghdr)) && h->nlmsg_len >= sizeof(nlmsghdr) &&
           h->nlmsg_len <= static_cast<unsigned>(len);
  };
  for (const nlmsghdr* h = aligned.data(); fits(h); h = NLMSG_NEXT(h, len)) {
    if (h->nlmsg_seq != sequence) continue;
    if (h->nlmsg_type == NLMSG_DONE) return Ipv6DumpStep::Done;
    if (h->nlmsg_type == NLMSG_ERROR) return Ipv6DumpStep::Failed;
    if (h->nlmsg_type != RTM_NEWADDR || h->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) continue;
    if (static_cast<const ifaddrmsg*>(NLMSG_DATA(h))->ifa_family != AF_INET6) continue;
    records.push_back(RecordOf(h));
  }
  return Ipv6DumpStep::More;
}

}  // namespace platform
