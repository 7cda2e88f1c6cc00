// One request over UDP and its answer: the datagram sent to host:port and sent
// again with doubling intervals (500 ms first, as RFC 8489 has it) until a
// datagram that the caller accepts arrives or the time-out ends. Blocks: call
// it on a worker thread (platform/background.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct UdpAnswer {
  bool received = false;
  std::string datagram;  // the accepted datagram
  std::string error;     // why there is none, in English for the log
};

// host: a name or a dotted address (IPv4). isAnswer sees each datagram from
// that address and port; others are ignored.
UdpAnswer UdpRequest(const std::string& host, std::uint16_t port, std::string_view request,
                     const std::function<bool(std::string_view)>& isAnswer, int timeoutMs);

}  // namespace platform
