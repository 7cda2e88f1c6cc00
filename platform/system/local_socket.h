// The single-instance socket on plain AF_UNIX stream sockets: the listening
// side, driven by socket notifiers on the GUI thread, and the asking side's
// bounded waits.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::local_socket {

// One accepted connection. What is written goes out in order, gathered for a
// moment (50 ms) so that many small writes wake the peer once and the
// caller's own work is not held up by it; End sends what is left at once,
// after which nothing more is taken and the connection closes. A connection whose peer has gone drops
// whatever is written.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual void Write(std::string bytes) = 0;
  virtual void End() = 0;
};

// Called once per connection with its first line (without the line end);
// whatever follows it is ignored. A connection from another user's process is
// closed at once. A connection that sends more than 4096 bytes
// without a line end, or goes before a whole line, is closed without a call.
using LineHandler = std::function<void(const std::string& line, std::shared_ptr<Connection>)>;

class Server {
 public:
  // Listens on path (a socket file left there is removed first), reachable by
  // this user only. Listening() is false when that failed.
  Server(const std::string& path, LineHandler onLine);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  bool Listening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The asking side: a blocking connection with a bound on every wait.
class Client {
 public:
  ~Client();
  // False when nobody listens on path within timeoutMs, or when the listener
  // is another user's process (ForeignPeer then tells so).
  bool Connect(const std::string& path, int timeoutMs);
  bool ForeignPeer() const { return foreignPeer_; }
  bool WriteAll(const std::string& bytes, int timeoutMs);
  enum class Read { Line, Closed, Silent };
  // The next line (without its line end) into line; Closed when the peer has
  // gone without one, Silent when nothing came within timeoutMs.
  Read ReadLine(std::string& line, int timeoutMs);
  // Waits at most timeoutMs for the peer to close.
  void WaitClosed(int timeoutMs);

 private:
  int fd_ = -1;
  bool foreignPeer_ = false;
  std::string input_;
};

}  // namespace platform::local_socket
