#include "support/test_router.h"

namespace tests {

TestRouter::TestRouter() {
  ok_ = ns_.ok() && ns_.Run(std::string("ip addr add ") + kMachine + "/24 dev va && ip addr add " + kRouter +
                            "/24 dev vb && ip addr add " + kOtherHost + "/24 dev vb && ip route add default via " +
                            kRouter + " dev va");
}

void TestRouter::StartIgd(const std::string& external, const std::string& mode) {
  StartIgd(external, std::vector<std::string>{mode});
}

void TestRouter::StartIgd(const std::string& external, const std::vector<std::string>& modes) {
  std::vector<std::string> args{kRouter, external};
  args.insert(args.end(), modes.begin(), modes.end());
  igd_ = std::make_unique<ServerProcess>("igd_responder.py", args);
}

void TestRouter::StartNatPmp(const std::string& external, const std::string& mode) {
  natpmp_ = std::make_unique<ServerProcess>("natpmp_responder.py", std::vector<std::string>{kRouter, external, mode});
}

void TestRouter::StartMiniupnpd(const std::string& external, const std::vector<std::string>& options) {
  std::vector<std::string> args{external};
  args.insert(args.end(), options.begin(), options.end());
  igd_ = std::make_unique<ServerProcess>("miniupnpd_gateway.py", args);
}

int TestRouter::StartOtherIgd(const std::string& external, const std::vector<std::string>& modes) {
  std::vector<std::string> args{kOtherHost, external};
  args.insert(args.end(), modes.begin(), modes.end());
  otherIgd_ = std::make_unique<ServerProcess>("igd_responder.py", args);
  return otherIgd_->port();
}

}  // namespace tests
