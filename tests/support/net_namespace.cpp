#include "support/net_namespace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

namespace tests {

NetNamespace::NetNamespace() {
  original_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (original_ < 0 || ::unshare(CLONE_NEWNET) != 0) {
    ADD_FAILURE() << "cannot make a network namespace (needs root)";
    return;
  }
  // Both ends of the pair are local addresses: packets between them come in
  // with a local source, which the kernel takes only with accept_local.
  ok_ = Run("ip link set lo up && ip link add va type veth peer name vb && ip link set va up && ip link set vb up"
            " && echo 1 > /proc/sys/net/ipv4/conf/all/accept_local && echo 1 > /proc/sys/net/ipv4/conf/vb/accept_local"
            " && echo 1 > /proc/sys/net/ipv4/conf/va/accept_local");
}

NetNamespace::~NetNamespace() {
  if (original_ < 0) return;
  if (::setns(original_, CLONE_NEWNET) != 0) ADD_FAILURE() << "cannot return to the original network namespace";
  ::close(original_);
}

bool NetNamespace::Run(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == 0) return true;
  ADD_FAILURE() << "in the test namespace: " << command << " failed (" << status << ")";
  return false;
}

}  // namespace tests
