/*
 * Asks the kernel over a netlink socket which route a global address would take and reduces the
 * reply to a gateway, a source address or a reason. InternetRouteGateway builds the request, waits
 * for one datagram and walks its messages; ReadRoute turns a route message into the result. The
 * two share one RouteGateway, in which found is set only for a unicast route with a gateway and
 * error is filled otherwise.
 */
#include "platform/router/module/route_gateway.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/sockets/netlink_walk.h"

namespace platform::router {
namespace {

// Any global unicast address takes the route of the Internet's traffic; this
// one (TEST-NET-1) is only looked up, never a destination.
constexpr const char* kGlobalProbe = "192.0.2.1";
constexpr std::uint32_t kSequence = 1;

// Sent as one block of bytes, so the members must stay in this order: netlink expects the header,
// the route message and then the attributes, each aligned.
struct RouteRequest {
  nlmsghdr header;
  rtmsg route;
  alignas(RTA_ALIGNTO) unsigned char attribute[RTA_SPACE(sizeof(in_addr))];
};

void ReadRoute(const nlmsghdr* h, RouteGateway& out) {
  const auto* rt = static_cast<const rtmsg*>(NLMSG_DATA(h));
  bool haveGateway = false;
  int len = static_cast<int>(RTM_PAYLOAD(h));
  for (const rtattr* a = RTM_RTA(rt); RTA_OK(a, len); a = RTA_NEXT(a, len)) {
    // Only attributes of exactly four bytes are read, which keeps both copies below within the
    // attribute and within in_addr.
    if (RTA_PAYLOAD(a) != sizeof(in_addr)) continue;
    if (a->rta_type == RTA_GATEWAY) {
      std::memcpy(&out.gateway, RTA_DATA(a), sizeof(in_addr));
      haveGateway = true;
    } else if (a->rta_type == RTA_PREFSRC) {
      std::memcpy(&out.source, RTA_DATA(a), sizeof(in_addr));
    }
  }
  // The kernel can also answer with a route that refuses traffic, such as an unreachable or
  // blackhole one, and that arrives as a route message, not as an error.
  if (rt->rtm_type != RTN_UNICAST) {
    out.error = "no route to the Internet";
  } else if (!haveGateway) {
    // A point-to-point link, for example, can have a route without a next hop, which leaves no
    // router to ask.
    out.error = "the route to the Internet has no gateway";
  } else {
    out.found = true;
  }
}

}  // namespace

std::string Dotted(in_addr address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

RouteGateway InternetRouteGateway() {
  RouteGateway out;
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) {
    out.error = std::string("cannot ask the kernel for the route: ") + std::strerror(errno);
    return out;
  }
  RouteRequest request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = RTM_GETROUTE;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.header.nlmsg_seq = kSequence;
  request.route.rtm_family = AF_INET;
  // All 32 bits count, so the lookup is for this one address and not for a network.
  request.route.rtm_dst_len = 32;
  auto* attribute = reinterpret_cast<rtattr*>(request.attribute);
  attribute->rta_type = RTA_DST;
  // The length covers the attribute's header and the address, 4 + 4 = 8 bytes.
  attribute->rta_len = RTA_LENGTH(sizeof(in_addr));
  inet_pton(AF_INET, kGlobalProbe, RTA_DATA(attribute));
  // The kernel answers at once; the limit only guards against a lost answer.
  const timeval limit{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  std::vector<nlmsghdr> buffer(8192 / sizeof(nlmsghdr));  // aligned for the netlink macros
  // Stays at -1 when the send fails, so that failed sends and failed reads share the error path
  // below.
  ssize_t got = -1;
  if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof request)) {
    got = ::recv(fd, buffer.data(), buffer.size() * sizeof(nlmsghdr), 0);
  }
  // Saved before close, which may overwrite errno.
  const int readError = errno;
  ::close(fd);
  if (got <= 0) {
    out.error = std::string("cannot ask the kernel for the route: ") + std::strerror(readError);
    return out;
  }
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got));
  bool answered = false;
  netlink::ForEachMessage(bytes, [&](const nlmsghdr& h, std::span<const std::uint8_t> message) {
    if (h.nlmsg_seq != kSequence) return true;
    // NLMSG_DATA finds the payload by its distance from the header, so it needs the header where
    // it lies in the buffer, with its payload behind it.
    const auto* inPlace = reinterpret_cast<const nlmsghdr*>(message.data());
    if (h.nlmsg_type == NLMSG_ERROR && h.nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
      // Netlink reports errors as negative errno values, so the sign is turned before the
      // comparison and strerror.
      const int code = -static_cast<const nlmsgerr*>(NLMSG_DATA(inPlace))->error;
      out.error = code == ENETUNREACH ? "no default gateway" : std::string("no route: ") + std::strerror(code);
      answered = true;
    } else if (h.nlmsg_type == RTM_NEWROUTE && h.nlmsg_len >= NLMSG_LENGTH(sizeof(rtmsg))) {
      ReadRoute(inPlace, out);
      answered = true;
    }
    return !answered;
  });
  if (!answered) out.error = "the kernel did not say the route";
  return out;
}

}  // namespace platform::router
