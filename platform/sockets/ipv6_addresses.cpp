// The IPv6 address dump over a netlink route socket: one RTM_GETADDR request
// for AF_INET6, the answer read up to NLMSG_DONE. getifaddrs would hide the
// flags (temporary, deprecated) that the choice of the address needs.
#include "platform/ipv6_addresses.h"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/sockets/replaceable_source.h"

namespace platform {
namespace {

ReplaceableSource<Ipv6Addresses> g_source;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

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

Ipv6Addresses SystemIpv6Addresses() {
  Fd fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  if (fd.get() < 0) return std::nullopt;
  struct {
    nlmsghdr header;
    ifaddrmsg body;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = RTM_GETADDR;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = 1;
  request.body.ifa_family = AF_INET6;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(fd.get(), &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
    return std::nullopt;
  }
  std::vector<Ipv6AddressRecord> records;
  alignas(nlmsghdr) char buf[16384];
  for (;;) {
    // The kernel answers at once; the wait only guards against a stuck socket.
    pollfd p{fd.get(), POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return std::nullopt;
    const ssize_t n = ::recv(fd.get(), buf, sizeof buf, 0);
    if (n <= 0) return std::nullopt;
    int len = static_cast<int>(n);
    for (auto* h = reinterpret_cast<nlmsghdr*>(buf); NLMSG_OK(h, len); h = NLMSG_NEXT(h, len)) {
      if (h->nlmsg_seq != request.header.nlmsg_seq) continue;
      if (h->nlmsg_type == NLMSG_DONE) return records;
      if (h->nlmsg_type == NLMSG_ERROR) return std::nullopt;
      if (h->nlmsg_type != RTM_NEWADDR || h->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) continue;
      if (static_cast<const ifaddrmsg*>(NLMSG_DATA(h))->ifa_family != AF_INET6) continue;
      records.push_back(RecordOf(h));
    }
  }
}

Ipv6Addresses GetIpv6Addresses() { return g_source.Get(SystemIpv6Addresses); }

Ipv6Source SetIpv6Source(Ipv6Source source) { return g_source.Set(std::move(source)); }

std::string Ipv6Text(const std::array<std::uint8_t, 16>& address) {
  char text[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, address.data(), text, sizeof text);
  return text;
}

}  // namespace platform
