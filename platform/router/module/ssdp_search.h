// SSDP discovery of the Internet gateway: one M-SEARCH for each of the IGD's
// device and service types, sent at once from the machine's address on the
// route to the Internet, and the answers read until one comes from a device
// whose description (LOCATION) lies on the gateway of that route. Answers that
// name another host are set aside: any host on the local network can answer.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/router/module/route_gateway.h"

namespace platform::router {

struct SsdpResult {
  std::string location;           // the gateway device's description URL; empty when none answered
  std::vector<in_addr> ignored;   // the senders of answers that named another host, each once, the first few
  std::string error;              // a socket failure
};

SsdpResult SearchGatewayDevice(const RouteGateway& route, std::chrono::steady_clock::time_point deadline);

// The LOCATION of an SSDP answer ("HTTP/1.1 200 OK" and its headers), if it
// has one.
std::optional<std::string> SsdpLocation(std::string_view datagram);

}  // namespace platform::router
