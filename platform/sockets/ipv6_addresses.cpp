// The IPv6 address dump over a netlink route socket: one RTM_GETADDR request
// for AF_INET6, the answer read up to NLMSG_DONE. getifaddrs would hide the
// flags (temporary, deprecated) that the choice of the address needs.
#include "platform/ipv6_addresses.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/sockets.h"
#include "platform/sockets/ipv6_dump.h"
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
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(buf), static_cast<std::size_t>(n));
    switch (ReadIpv6Dump(bytes, request.header.nlmsg_seq, records)) {
      case Ipv6DumpStep::Done: return records;
      case Ipv6DumpStep::Failed: return std::nullopt;
      case Ipv6DumpStep::More: break;
    }
  }
}

Ipv6Addresses GetIpv6Addresses() { return g_source.Get(SystemIpv6Addresses); }

Ipv6Source SetIpv6Source(Ipv6Source source) { return g_source.Set(std::move(source)); }

std::string Ipv6Text(const std::array<std::uint8_t, 16>& address) {
  SOCKADDR_INET inet;
  inet.family = 6;
  inet.addr = address;
  return AddressText(inet);
}

}  // namespace platform
