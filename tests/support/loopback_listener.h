// A plain POSIX listening socket on 127.0.0.1 and an ephemeral port, for tests
// that play the server end themselves.
#pragma once

#include <cstdint>

namespace tests {

class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int fd() const { return fd_; }
  std::uint16_t port() const { return port_; }
  // Whether a connection waits to be accepted, waiting at most waitMs for one.
  bool Pending(int waitMs = 0) const;
  // The next connection, waiting at most timeoutMs; -1 when none came.
  int Accept(int timeoutMs = 5000) const;

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace tests
