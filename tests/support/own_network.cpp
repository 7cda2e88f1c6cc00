#include "support/own_network.h"

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tests {

OwnNetwork::OwnNetwork() {
  if (::unshare(CLONE_NEWNET) != 0) {
    error_ = std::string("a network namespace of its own could not be made: ") + std::strerror(errno);
    return;
  }
  for (const char* step : {"link set lo up", "link add tv0 type veth peer name tv1", "link set tv0 up",
                           "link set tv1 up"}) {
    if (!Ip(step)) {
      error_ = std::string("ip ") + step + " failed";
      return;
    }
  }
}

bool Ip(const std::string& arguments) { return std::system(("ip " + arguments).c_str()) == 0; }

}  // namespace tests
