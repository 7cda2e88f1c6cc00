// A home router for one test, inside a network namespace of the test's own
// (support/net_namespace.h): the machine at 10.77.0.1 on "va", the router at
// 10.77.0.2 on "vb" and the default route through it, so that SSDP's multicast
// and NAT-PMP reach the router's responders and never leave the namespace.
#pragma once

#include <memory>
#include <string>

#include "support/net_namespace.h"
#include "support/server_process.h"

namespace tests {

class TestRouter {
 public:
  static constexpr const char* kMachine = "10.77.0.1";
  static constexpr const char* kRouter = "10.77.0.2";

  TestRouter();
  bool ok() const { return ns_.ok() && ok_; }

  // The router's UPnP IGD and NAT-PMP responders, answering with external as
  // their external address; mode: "ok", "garbage" or "refuse".
  void StartIgd(const std::string& external, const std::string& mode = "ok");
  void StartNatPmp(const std::string& external, const std::string& mode = "ok");

 private:
  NetNamespace ns_;  // first made, last gone: the responders live inside
  bool ok_ = false;
  std::unique_ptr<ServerProcess> igd_, natpmp_;
};

}  // namespace tests
