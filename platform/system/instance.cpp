#include "platform/instance.h"

#include <fcntl.h>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

#include "platform/system/local_socket.h"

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

// Started outside the desktop session (cron, a timer, ssh) the runtime
// directory is not set: the session's own one, where a resident instance keeps
// its lock and socket, is used when the user has one, so that such a start
// finds the resident instead of running beside it.
std::string RuntimeDirectory() {
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::string session = SessionRuntimeDirectory("/run/user/" + std::to_string(::getuid()));
    if (!session.empty()) return session;
  }
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir.toStdString();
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

std::string SingleInstance::LockPath() const { return RuntimeDirectory() + "/" + d_->name + ".lock"; }
std::string SingleInstance::SocketPath() const { return RuntimeDirectory() + "/" + d_->name + ".sock"; }

bool SingleInstance::Acquire() {
  if (d_->lockFd >= 0) return true;
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no lock to be had: run as the first instance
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
        if (line.find("activate") != std::string::npos) onActivate();
        connection->End();
      });
}

bool SingleInstance::ActivateRunning() {
  local_socket::Client client;
  if (!client.Connect(SocketPath(), 1000)) return false;
  const bool sent = client.WriteAll("activate\n", 1000);
  client.WaitClosed(500);
  return sent;
}

RequestOutcome SingleInstance::SendRequest(const std::string& request,
                                           const std::function<void(const std::string&)>& onLine, int silenceMs,
                                           int* code) {
  local_socket::Client client;
  if (!client.Connect(SocketPath(), 1000)) return RequestOutcome::NotReached;
  if (!client.WriteAll("request " + request + "\n", 1000)) return RequestOutcome::NoAnswer;
  std::string line;
  while (client.ReadLine(line, silenceMs) == local_socket::Client::Read::Line) {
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
  if (QWidget* popup = QApplication::activeModalWidget()) {
    popup->raise();
    popup->activateWindow();
  }
}

}  // namespace platform
