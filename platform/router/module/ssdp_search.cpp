/*
 * Looks for the gateway's UPnP description by multicast and waits for answers on the same UDP
 * socket until one fits or the deadline passes. SearchGatewayDevice sends the searches, repeats
 * them while nothing fits, and passes each datagram through SsdpLocation and then ParseHttpUrl. A
 * location is accepted only if its host equals the gateway of the given route, so the route must
 * have been found beforehand.
 */
#include "platform/router/module/ssdp_search.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/router/module/capped_http.h"

namespace platform::router {
namespace {

constexpr const char* kSsdpGroup = "239.255.255.250";
constexpr std::uint16_t kSsdpPort = 1900;
// The types an IGD answers for; a router's other devices (a media server, say)
// answer none of them.
constexpr const char* kSearchTypes[] = {
    "urn:schemas-upnp-org:device:InternetGatewayDevice:1", "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
    "urn:schemas-upnp-org:service:WANIPConnection:1",      "urn:schemas-upnp-org:service:WANIPConnection:2",
    "urn:schemas-upnp-org:service:WANPPPConnection:1",
};
// The search is sent again after this long without a gateway's answer, in
// case a datagram was lost.
constexpr auto kResend = std::chrono::milliseconds(1000);
// The other senders named in the log, at most.
constexpr std::size_t kIgnoredKept = 8;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Sends one datagram for each type, as a search names a single target in ST. The results of sendto
// are not looked at; the caller's repeated sending makes up for a datagram that did not get out.
void SendSearches(int fd) {
  sockaddr_in group{};
  group.sin_family = AF_INET;
  group.sin_port = htons(kSsdpPort);
  inet_pton(AF_INET, kSsdpGroup, &group.sin_addr);
  for (const char* type : kSearchTypes) {
    // MX 1: devices answer within a second, well inside the method's limit.
    const std::string search = std::string("M-SEARCH * HTTP/1.1\r\nHOST: ") + kSsdpGroup + ":1900\r\n" +
                               "ST: " + type + "\r\nMAN: \"ssdp:discover\"\r\nMX: 1\r\n\r\n";
    ::sendto(fd, search.data(), search.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&group),
             sizeof group);
  }
}

}  // namespace

std::optional<std::string> SsdpLocation(std::string_view datagram) {
  std::size_t at = datagram.find('\n');
  const std::string_view status = datagram.substr(0, std::min(at, datagram.size()));
  // Only answers begin with the HTTP version. A request, such as another device's NOTIFY, begins
  // with its method and is refused here.
  if (!StartsWithNoCase(status, "HTTP/1.") || status.find(" 200") == std::string_view::npos) return std::nullopt;
  while (at != std::string_view::npos && at + 1 < datagram.size()) {
    const std::size_t end = std::min(datagram.find('\n', at + 1), datagram.size());
    std::string_view line = datagram.substr(at + 1, end - at - 1);
    // Moves on before the line is judged, so that the continue below cannot read the same line
    // twice; npos after the last line ends the loop.
    at = end < datagram.size() ? end : std::string_view::npos;
    if (!StartsWithNoCase(line, "location:")) continue;
    line.remove_prefix(9);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) return std::nullopt;
    return std::string(line);
  }
  return std::nullopt;
}

SsdpResult SearchGatewayDevice(const RouteGateway& route, std::chrono::steady_clock::time_point deadline) {
  SsdpResult result;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    result.error = std::string("no socket for the discovery: ") + std::strerror(errno);
    return result;
  }
  // Out of the interface of the route to the Internet, to the gateway's link only.
  const unsigned char ttl = 2;
  ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  // The source stays zero when the kernel named no preferred one; the system then picks the
  // interface for the multicast itself.
  if (route.source.s_addr != 0) ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &route.source, sizeof route.source);
  // Due at once, so the first turn of the loop sends. With a deadline 2500 ms away and no fitting
  // answer, searches go out at about 0, 1000 and 2000 ms.
  auto nextSend = std::chrono::steady_clock::now();
  while (result.location.empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    if (now >= nextSend) {
      SendSearches(fd);
      nextSend = now + kResend;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, nextSend) - now);
    pollfd p{fd, POLLIN, 0};
    // A remainder under a millisecond is cut to 0, which would make poll return at once and the
    // loop spin, so the wait is at least 1 ms. Timeouts and errors return to the top, where the
    // deadline is checked.
    if (::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 1))) <= 0) continue;
    char datagram[2048];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n <= 0) continue;
    const std::optional<std::string> location = SsdpLocation(std::string_view(datagram, static_cast<std::size_t>(n)));
    if (!location) continue;
    const std::optional<HttpUrl> url = ParseHttpUrl(*location);
    // The host in the URL decides, not the sender, because that host is the one the description
    // will be fetched from.
    if (url && url->host.s_addr == route.gateway.s_addr) {
      // A filled location also ends the loop.
      result.location = *location;
    } else if (result.ignored.size() < kIgnoredKept &&
               std::none_of(result.ignored.begin(), result.ignored.end(),
                           [&](in_addr a) { return a.s_addr == from.sin_addr.s_addr; })) {
      // Senders whose location is not a usable URL land here too. Repeated searches bring repeated
      // answers, hence the check for duplicates.
      result.ignored.push_back(from.sin_addr);
    }
  }
  ::close(fd);
  // Running out of time sets no error: the caller sees an empty location and an empty error, and
  // words the reason itself.
  return result;
}

}  // namespace platform::router
