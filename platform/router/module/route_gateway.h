// The IPv4 gateway of the route that traffic to the Internet takes, asked of
// the kernel: a netlink route query for a global address, which sends nothing.
// Only a router there may say what the Internet sees of this machine.
#pragma once

#include <netinet/in.h>

#include <string>

namespace platform::router {

struct RouteGateway {
  bool found = false;
  in_addr gateway{};  // the next hop of that route
  in_addr source{};   // this machine's address on it
  std::string error;  // why there is none, for the log
};

RouteGateway InternetRouteGateway();

std::string Dotted(in_addr address);

}  // namespace platform::router
