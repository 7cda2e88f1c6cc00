// A network of the test process's own: a new network namespace entered before
// main (so every thread and child of the process is in it), with its loopback
// up and a veth pair whose both ends stay inside it ("tv0" and "tv1", up), on
// which tests add and remove addresses with ip(8). The namespace goes with the
// process; nothing outside it is ever touched.
//
// A test file declares one at namespace scope:
//   const tests::OwnNetwork kNetwork;
// and asserts kNetwork.Ready() (false, with the reason, where the process may
// not make namespaces: it needs root).
#pragma once

#include <string>

namespace tests {

class OwnNetwork {
 public:
  OwnNetwork();
  bool Ready() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::string error_;
};

// Runs "ip <arguments>" in the namespace; false (with ip's message on stderr)
// when it fails.
bool Ip(const std::string& arguments);

}  // namespace tests
