#include "platform/udp_request.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

UdpAnswer UdpRequest(const std::string& host, std::uint16_t port, std::string_view request,
                     const std::function<bool(std::string_view)>& isAnswer, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  UdpAnswer answer;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    answer.error = "cannot resolve " + host;
    return answer;
  }
  sockaddr_in to{};
  std::memcpy(&to, found->ai_addr, sizeof to);
  ::freeaddrinfo(found);
  to.sin_port = htons(port);

  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    answer.error = std::string("no UDP socket: ") + std::strerror(errno);
    return answer;
  }
  // Connected: only datagrams from the server come in, and an ICMP refusal
  // ends the wait at once.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    answer.error = std::string("cannot reach ") + host + ": " + std::strerror(errno);
    ::close(fd);
    return answer;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto interval = std::chrono::milliseconds(500);
  auto nextSend = Clock::now();
  char buf[2048];
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) {
      answer.error = "no answer within " + std::to_string(timeoutMs) + " ms";
      break;
    }
    if (now >= nextSend) {
      ::send(fd, request.data(), request.size(), 0);
      nextSend = now + interval;
      interval *= 2;
    }
    const auto wake = std::min(deadline, nextSend);
    const int waitMs = static_cast<int>(
        std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()));
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      answer.error = std::string("refused: ") + std::strerror(errno);
      break;
    }
    const std::string_view datagram(buf, static_cast<std::size_t>(n));
    if (isAnswer(datagram)) {
      answer.received = true;
      answer.datagram = datagram;
      break;
    }
  }
  ::close(fd);
  return answer;
}

}  // namespace platform
