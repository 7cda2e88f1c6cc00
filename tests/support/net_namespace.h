// A network namespace of the test's own, for the calling thread (and so for
// the worker threads and processes it starts meanwhile): a loopback that is up
// and a veth pair "va"/"vb" with both ends inside, so that multicast and
// broadcast never leave it. The thread returns to its own namespace when the
// object goes; the namespace goes with the last thread and process in it.
#pragma once

#include <string>

namespace tests {

class NetNamespace {
 public:
  NetNamespace();
  ~NetNamespace();
  NetNamespace(const NetNamespace&) = delete;
  NetNamespace& operator=(const NetNamespace&) = delete;

  // False when the namespace could not be made (the test then fails).
  bool ok() const { return ok_; }
  // Runs a shell command inside; false (with a test failure) when it fails.
  bool Run(const std::string& command);

 private:
  int original_ = -1;
  bool ok_ = false;
};

}  // namespace tests
