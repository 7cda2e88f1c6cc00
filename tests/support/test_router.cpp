#include "support/test_router.h"

namespace tests {

TestRouter::TestRouter() {
  ok_ = ns_.ok() && ns_.Run(std::string("ip addr add ") + kMachine + "/24 dev va && ip addr add " + kRouter +
                            "/24 dev vb && ip route add default via " + kRouter + " dev va");
}

void TestRouter::StartIgd(const std::string& external, const std::string& mode) {
  igd_ = std::make_unique<ServerProcess>("igd_responder.py", std::vector<std::string>{kRouter, external, mode});
}

void TestRouter::StartNatPmp(const std::string& external, const std::string& mode) {
  natpmp_ = std::make_unique<ServerProcess>("natpmp_responder.py", std::vector<std::string>{kRouter, external, mode});
}

}  // namespace tests
