#include "platform/system/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace platform::local_socket {
namespace {

constexpr std::size_t kLineLimit = 4096;
constexpr int kGatherMs = 50;  // what is written within this goes out in one piece

bool Address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The path needs room for its terminating zero, so one that exactly fills sun_path is refused
  // too.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Never negative, as poll takes a negative timeout to mean waiting without end.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for events on fd until the deadline; false when it passed first.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // The time left is worked out anew each round, so signals cannot stretch the wait.
    const int n = ::poll(&p, 1, Remaining(deadline));
    // An error or hang-up also ends the wait here; the caller's next send or recv then reports it.
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

// Whether the process at the other end of the connected socket fd runs as this
// user (the kernel's record of it, taken at its connect or listen).
bool PeerIsThisUser(int fd) {
  ucred peer {};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

std::string Trimmed(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(blanks) - first + 1));
}

class ServerConnection : public Connection, public std::enable_shared_from_this<ServerConnection> {
 public:
  using Closed = std::function<void(int fd)>;
  ServerConnection(int fd, LineHandler& onLine, Closed onClosed)
      : fd_(fd), onLine_(onLine), onClosed_(std::move(onClosed)) {}
  ~ServerConnection() override { Close(); }

  // The server is going: the connection closes and no longer reports it.
  void Shutdown() {
    // The callback erases from the server's map, which the server is taking apart at this point.
    onClosed_ = nullptr;
    Close();
  }

  void Start() {
    reader_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    writer_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
    // A socket is writable nearly all the time, so this notifier would fire without pause if it
    // were on with nothing to send.
    writer_->setEnabled(false);
    gather_ = std::make_unique<QTimer>();
    gather_->setSingleShot(true);
    gather_->setInterval(kGatherMs);
    QObject::connect(gather_.get(), &QTimer::timeout, gather_.get(), [this] {
      if (fd_ >= 0) writer_->setEnabled(true);
    });
    QObject::connect(reader_.get(), &QSocketNotifier::activated, reader_.get(), [this] {
      const auto self = shared_from_this();  // the connection outlives its own handler
      inHandler_ = true;
      OnReadable();
      inHandler_ = false;
    });
    QObject::connect(writer_.get(), &QSocketNotifier::activated, writer_.get(), [this] {
      const auto self = shared_from_this();
      inHandler_ = true;
      OnWritable();
      inHandler_ = false;
    });
  }

  void Write(std::string bytes) override {
    if (fd_ < 0 || ending_) return;
    // Only the first piece starts the timer, and later ones do not restart it: pieces written at 0
    // and 30 ms leave together at about 50 ms. With the writer already on, new bytes simply join
    // those going out.
    if (output_.empty() && !writer_->isEnabled()) gather_->start();
    output_ += bytes;
  }
  void End() override {
    if (fd_ < 0 || ending_) return;
    ending_ = true;
    gather_->stop();
    // The rest goes out without waiting for the timer. This is needed even with no output, since
    // OnWritable does the closing.
    writer_->setEnabled(true);
  }

 private:
  void OnReadable() {
    char buf[4096];
    bool peerGone = false;
    for (;;) {
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n > 0) {
        if (!asked_) input_.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      peerGone = true;
      break;
    }
    if (!asked_) {
      const std::size_t lf = input_.find('\n');
      if (lf != std::string::npos) {
        // A line that came whole is heard even when its sender has gone since
        // (a second start that waited for this process's loop no longer).
        asked_ = true;
        const std::string line = Trimmed(std::string_view(input_).substr(0, lf));
        input_.clear();
        input_.shrink_to_fit();
        onLine_(line, shared_from_this());
      } else if (input_.size() > kLineLimit) {
        peerGone = true;
      }
    }
    // The peer has gone: nothing it could still read is sent.
    if (peerGone) Close();
  }

  void OnWritable() {
    while (!output_.empty()) {
      // MSG_NOSIGNAL turns writing to a closed peer into an error instead of a SIGPIPE, which
      // would by default end the process.
      const ssize_t n = ::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL);
      if (n > 0) {
        // The kernel may take only part: of 10000 bytes it might accept 6000, and the other 4000
        // stay for the next round. When it takes no more, the writer stays on and calls again once
        // there is room.
        output_.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      Close();
      return;
    }
    writer_->setEnabled(false);
    if (ending_) {
      ::shutdown(fd_, SHUT_WR);
      Close();
    }
  }

  // Runs once, whether from a handler, from Shutdown or from the destructor. The notifiers stop
  // before the descriptor closes, because its number can be given to another file at once.
  void Close() {
    if (fd_ < 0) return;
    gather_.reset();  // a timer's own event never closes the connection
    if (inHandler_) {
      // A notifier goes after the event that is running it.
      reader_->setEnabled(false);
      writer_->setEnabled(false);
      // The event loop deletes them later; deleting a notifier inside its own signal would pull it
      // away from under the running call.
      reader_.release()->deleteLater();
      writer_.release()->deleteLater();
    } else {
      reader_.reset();
      writer_.reset();
    }
    ::close(fd_);
    const int fd = fd_;
    fd_ = -1;
    output_.clear();
    // Last, because this drops the map's reference. In a handler, the local self keeps the object
    // alive until the handler returns.
    if (onClosed_) onClosed_(fd);
  }

  int fd_;
  // Refers to the handler held in Server::Impl. Shutdown closes the connection before that goes,
  // so it is not called afterwards.
  LineHandler& onLine_;
  Closed onClosed_;
  std::unique_ptr<QSocketNotifier> reader_;
  std::unique_ptr<QSocketNotifier> writer_;
  std::unique_ptr<QTimer> gather_;
  std::string input_;
  std::string output_;
  bool asked_ = false;
  bool ending_ = false;
  bool inHandler_ = false;
};

}  // namespace

struct Server::Impl {
  std::string path;
  // Stays -1 when setting up the socket failed; Listening reports this.
  int fd = -1;
  LineHandler onLine;
  std::unique_ptr<QSocketNotifier> notifier;
  std::map<int, std::shared_ptr<ServerConnection>> connections;

  void Accept() {
    for (;;) {
      const int c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Another user's process is not heard, whatever it sends.
      if (!PeerIsThisUser(c)) {
        ::close(c);
        continue;
      }
      auto connection = std::make_shared<ServerConnection>(c, onLine, [this](int closed) { connections.erase(closed); });
      connections[c] = connection;
      connection->Start();
    }
  }
};

Server::Server(const std::string& path, LineHandler onLine) : d_(std::make_unique<Impl>()) {
  d_->path = path;
  d_->onLine = std::move(onLine);
  sockaddr_un addr;
  if (!Address(path, addr)) return;
  // Holding the instance lock, any socket file left there is a dead instance's.
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Only this user may connect: the mode is set before anyone can.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    return;
  }
  d_->fd = fd;
  d_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, d_->notifier.get(), [impl = d_.get()] {
    impl->Accept();
  });
}

Server::~Server() {
  // A server that never listened leaves the socket path alone, as the file there may not be its
  // own.
  if (d_->fd < 0) return;
  d_->notifier.reset();
  // Whatever a connection still held for its peer is dropped with it.
  std::map<int, std::shared_ptr<ServerConnection>> connections = std::move(d_->connections);
  d_->connections.clear();
  // A reply held elsewhere may keep a connection alive past this point, so each is closed here and
  // not left to its destructor.
  for (auto& [fd, connection] : connections) connection->Shutdown();
  ::close(d_->fd);
  ::unlink(d_->path.c_str());
}

bool Server::Listening() const { return d_->fd >= 0; }

Client::~Client() {
  if (fd_ >= 0) ::close(fd_);
}

bool Client::Connect(const std::string& path, int timeoutMs) {
  foreignPeer_ = false;
  sockaddr_un addr;
  if (!Address(path, addr)) return false;
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      if (PeerIsThisUser(fd_)) return true;
      // Another user listens there: nothing is sent to it, nothing taken from it.
      foreignPeer_ = true;
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    // A full backlog: the listener is busy for a moment.
    if ((errno == EAGAIN || errno == EINTR) && Remaining(deadline) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    ::close(fd_);
    fd_ = -1;
    return false;
  }
}

bool Client::WriteAll(const std::string& bytes, int timeoutMs) {
  // One deadline covers the whole text. On false, part of it may already have been sent.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd_, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

// Returns one line without its line feed and keeps the rest for the next call: "L a\nE 0\n"
// received together serves two calls, the second without touching the socket. The deadline covers
// the whole line, so single bytes trickling in do not extend it. Text left without a line feed
// when the peer closes is not returned.
Client::Read Client::ReadLine(std::string& line, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::size_t lf = input_.find('\n');
    if (lf != std::string::npos) {
      line = input_.substr(0, lf);
      input_.erase(0, lf + 1);
      return Read::Line;
    }
    char buf[4096];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      input_.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd_, POLLIN, deadline)) return Read::Silent;
      continue;
    }
    return Read::Closed;
  }
}

// Keeps the connection open until the server ends it, since the server drops a request whose
// sender closes too early. Lines that arrive are thrown away, and each one starts the timeout
// afresh.
void Client::WaitClosed(int timeoutMs) {
  std::string line;
  while (ReadLine(line, timeoutMs) == Read::Line) {
  }
}

}  // namespace platform::local_socket
