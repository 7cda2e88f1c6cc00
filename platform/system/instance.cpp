#include "platform/instance.h"

#include "platform/application.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPointer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace platform {

struct SingleInstance::Impl {
  std::string name;
  int lockFd = -1;
  std::unique_ptr<QLocalServer> server;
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
// "E <code>", after which the connection closes.
class SocketReply : public InstanceReply {
 public:
  explicit SocketReply(QLocalSocket* socket) : socket_(socket) {}
  ~SocketReply() override {
    if (!ended_) End(-1);
  }
  void Line(const std::string& utf8) override {
    if (socket_ == nullptr || ended_) return;
    QByteArray line = QByteArray::fromStdString(utf8);
    line.replace('\n', ' ');
    socket_->write("L " + line + "\n");
    socket_->flush();
  }
  void End(int code) override {
    if (ended_) return;
    ended_ = true;
    if (socket_ == nullptr) return;
    socket_->write("E " + QByteArray::number(code) + "\n");
    socket_->flush();
    socket_->disconnectFromServer();
  }

 private:
  QPointer<QLocalSocket> socket_;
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
  const QString path = QString::fromStdString(SocketPath());
  // Holding the lock, any socket file left there is a dead instance's.
  QLocalServer::removeServer(path);
  d_->server = std::make_unique<QLocalServer>();
  d_->server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!d_->server->listen(path)) return;
  QObject::connect(d_->server.get(), &QLocalServer::newConnection, d_->server.get(),
                   [server = d_->server.get(), onActivate = std::move(onActivate),
                    onRequest = std::move(onRequest)] {
                     while (QLocalSocket* socket = server->nextPendingConnection()) {
                       QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                       QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onActivate, onRequest] {
                         // One line per connection; whatever follows it is ignored.
                         if (socket->property("tavekAsked").toBool()) {
                           socket->readAll();
                           return;
                         }
                         if (!socket->canReadLine()) {
                           if (socket->bytesAvailable() > 4096) socket->disconnectFromServer();
                           return;
                         }
                         socket->setProperty("tavekAsked", true);
                         const QByteArray line = socket->readLine().trimmed();
                         if (line.startsWith("request ") && onRequest) {
                           onRequest(line.mid(8).toStdString(), std::make_shared<SocketReply>(socket));
                           return;
                         }
                         if (line.contains("activate")) onActivate();
                         socket->disconnectFromServer();
                       });
                     }
                   });
}

bool SingleInstance::ActivateRunning() {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath()));
  if (!socket.waitForConnected(1000)) return false;
  socket.write("activate\n");
  const bool sent = socket.waitForBytesWritten(1000);
  socket.waitForDisconnected(500);
  return sent;
}

RequestOutcome SingleInstance::SendRequest(const std::string& request,
                                           const std::function<void(const std::string&)>& onLine, int silenceMs,
                                           int* code) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath()));
  if (!socket.waitForConnected(1000)) return RequestOutcome::NotReached;
  socket.write("request " + QByteArray::fromStdString(request) + "\n");
  if (!socket.waitForBytesWritten(1000)) return RequestOutcome::NoAnswer;
  for (;;) {
    while (socket.canReadLine()) {
      const QByteArray line = socket.readLine().chopped(1);
      if (line.startsWith("L ")) {
        onLine(line.mid(2).toStdString());
      } else if (line.startsWith("E ")) {
        bool ok = false;
        *code = line.mid(2).toInt(&ok);
        return ok ? RequestOutcome::Answered : RequestOutcome::NoAnswer;
      }
    }
    if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) {
      return RequestOutcome::NoAnswer;
    }
    if (!socket.waitForReadyRead(silenceMs) && !socket.canReadLine()) return RequestOutcome::NoAnswer;
  }
}

void BringLastActivePopupToFront() {
  if (QWidget* popup = QApplication::activeModalWidget()) {
    popup->raise();
    popup->activateWindow();
  }
}

}  // namespace platform
