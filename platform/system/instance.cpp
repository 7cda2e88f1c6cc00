#include "platform/instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QWidget>

#include "platform/activation.h"
#include "platform/system/local_socket.h"
#include "platform/system/posix_io.h"
#include "platform/window/raise.h"

namespace platform {

std::string SessionRuntimeDirectory(const std::string& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) return {};
  return dir;
}

struct SingleInstance::Impl {
  std::string name;
  int lockFd = -1;
  std::unique_ptr<local_socket::Server> server;
};

namespace {

// The user's state directory: $XDG_STATE_HOME when it is an absolute path,
// else ~/.local/state ($HOME, else the password database); empty when there is
// no home.
std::string StateHome() { return posix_io::XdgHome("XDG_STATE_HOME", ".local/state"); }

// The directory of the lock and the socket: always one of this user's own that
// nobody else may enter, never a shared one such as /tmp, where another user
// could hold the lock and answer on the socket first. $XDG_RUNTIME_DIR, else
// the session's /run/user/UID (started outside the desktop session, from cron,
// a timer or ssh, a start then finds the resident of the session); else a
// private directory made under the state directory. Empty when there is none.
std::string RuntimeDirectory() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
    const std::string runtime = SessionRuntimeDirectory(xdg);
    if (!runtime.empty()) return runtime;
  }
  const std::string session = SessionRuntimeDirectory("/run/user/" + std::to_string(::geteuid()));
  if (!session.empty()) return session;
  const std::string base = StateHome();
  if (base.empty()) return {};
  const std::string dir = base + "/tavek";
  if (posix_io::MakeDirectories(dir) != 0) return {};
  // The program's own directory, made 0700 but perhaps loosened since: tightened
  // again when it is a directory of this user's.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
    ::chmod(dir.c_str(), 0700);
  }
  return SessionRuntimeDirectory(dir);
}

// Answers on the asking process's connection: "L <line>" for each line, then
// "E <code>", after which the connection closes. The lines go out a moment
// later, several together, so a transfer's next command never waits for them.
class SocketReply : public InstanceReply {
 public:
  explicit SocketReply(std::shared_ptr<local_socket::Connection> connection) : connection_(std::move(connection)) {}
  ~SocketReply() override {
    if (!ended_) End(-1);
  }
  void Line(const std::string& utf8) override {
    if (ended_) return;
    std::string line = "L " + utf8;
    for (char& c : line) {
      if (c == '\n') c = ' ';
    }
    connection_->Write(line + "\n");
  }
  void End(int code) override {
    if (ended_) return;
    ended_ = true;
    connection_->Write("E " + std::to_string(code) + "\n");
    connection_->End();
  }

 private:
  std::shared_ptr<local_socket::Connection> connection_;
  bool ended_ = false;
};

}  // namespace

SingleInstance::SingleInstance(std::string applicationName) : d_(std::make_unique<Impl>()) {
  d_->name = std::move(applicationName);
}

SingleInstance::SingleInstance(std::string applicationName, const std::string& settingsDirectory)
    : d_(std::make_unique<Impl>()) {
  // A short digest of the directory keeps the names within a socket path's limit.
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(settingsDirectory),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
  d_->name = std::move(applicationName) + "-" + digest.toStdString();
}

SingleInstance::~SingleInstance() {
  d_->server.reset();
  if (d_->lockFd >= 0) ::close(d_->lockFd);
}

std::string SingleInstance::LockPath() const {
  const std::string dir = RuntimeDirectory();
  return dir.empty() ? std::string() : dir + "/" + d_->name + ".lock";
}
std::string SingleInstance::SocketPath() const {
  const std::string dir = RuntimeDirectory();
  return dir.empty() ? std::string() : dir + "/" + d_->name + ".sock";
}

bool SingleInstance::Acquire() {
  if (d_->lockFd >= 0) return true;
  // No lock to be had (no private directory, or something not ours in its
  // place): run as the first instance.
  const std::string path = LockPath();
  if (path.empty()) return true;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) return true;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  d_->lockFd = fd;
  return true;
}

void SingleInstance::Listen(std::function<void()> onActivate, InstanceRequestHandler onRequest) {
  d_->server = std::make_unique<local_socket::Server>(
      SocketPath(), [onActivate = std::move(onActivate), onRequest = std::move(onRequest)](
                        const std::string& line, std::shared_ptr<local_socket::Connection> connection) {
        if (line.starts_with("request ") && onRequest) {
          onRequest(line.substr(8), std::make_shared<SocketReply>(std::move(connection)));
          return;
        }
        if (line.find("activate") != std::string::npos) {
          // "activate TOKEN": the asking start's activation token, for the raise
          // (a plain "activate" leaves none: an older one is of no use now).
          SetPendingActivationToken(line.starts_with("activate ") ? line.substr(9) : std::string());
          onActivate();
        }
        connection->End();
      });
}

bool SingleInstance::ActivateRunning() {
  local_socket::Client client;
  if (!client.Connect(SocketPath(), 1000)) return false;
  const std::string token = OwnActivationToken();
  const bool sent = client.WriteAll(token.empty() ? std::string("activate\n") : "activate " + token + "\n", 1000);
  client.WaitClosed(500);
  return sent;
}

RequestOutcome SingleInstance::SendRequest(const std::string& request,
                                           const std::function<void(const std::string&)>& onLine, int silenceMs,
                                           int totalMs, int* code) {
  local_socket::Client client;
  if (!client.Connect(SocketPath(), 1000)) {
    return client.ForeignPeer() ? RequestOutcome::NoAnswer : RequestOutcome::NotReached;
  }
  if (!client.WriteAll("request " + request + "\n", 1000)) return RequestOutcome::NoAnswer;
  // Each line restarts the silence limit, never the whole wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(totalMs);
  std::string line;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    if (client.ReadLine(line, static_cast<int>(std::min<long long>(silenceMs, left))) != local_socket::Client::Read::Line) {
      break;
    }
    if (line.starts_with("L ")) {
      onLine(line.substr(2));
    } else if (line.starts_with("E ")) {
      const std::string number = line.substr(2);
      char* end = nullptr;
      errno = 0;
      const long value = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
        return RequestOutcome::NoAnswer;
      }
      *code = static_cast<int>(value);
      return RequestOutcome::Answered;
    }
  }
  return RequestOutcome::NoAnswer;
}

void BringLastActivePopupToFront() {
  if (QWidget* popup = QApplication::activeModalWidget()) RaiseAndActivate(popup);
}

}  // namespace platform
