// A home router for one test, inside a network namespace of the test's own
// (support/net_namespace.h): the machine at 10.77.0.1 on "va", the router at
// 10.77.0.2 on "vb" and the default route through it, so that SSDP's multicast
// and NAT-PMP reach the router's responders and never leave the namespace.
// Another host of the local network, 10.77.0.3 on "vb", can run an IGD of its
// own: any LAN host can answer SSDP.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/net_namespace.h"
#include "support/server_process.h"

namespace tests {

class TestRouter {
 public:
  static constexpr const char* kMachine = "10.77.0.1";
  static constexpr const char* kRouter = "10.77.0.2";
  static constexpr const char* kOtherHost = "10.77.0.3";

  TestRouter();
  bool ok() const { return ns_.ok() && ok_; }

  // The router's UPnP IGD and NAT-PMP responders, answering with external as
  // their external address; modes: see igd_responder.py and natpmp_responder.py.
  void StartIgd(const std::string& external, const std::string& mode = "ok");
  void StartIgd(const std::string& external, const std::vector<std::string>& modes);
  void StartNatPmp(const std::string& external, const std::string& mode = "ok");
  // Debian's miniupnpd as the router's IGD (support/miniupnpd_gateway.py),
  // with options for its configuration file.
  void StartMiniupnpd(const std::string& external, const std::vector<std::string>& options = {});
  // An IGD on the other host; its HTTP port.
  int StartOtherIgd(const std::string& external, const std::vector<std::string>& modes = {});

 private:
  NetNamespace ns_;  // first made, last gone: the responders live inside
  bool ok_ = false;
  std::unique_ptr<ServerProcess> igd_, natpmp_, otherIgd_;
};

}  // namespace tests
