#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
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

std::string RuntimeDirectory() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir.toStdString();
}

}  // namespace

SingleInstance::SingleInstance(std::string applicationName) : d_(std::make_unique<Impl>()) {
  d_->name = std::move(applicationName);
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

void SingleInstance::Listen(std::function<void()> onActivate) {
  const QString path = QString::fromStdString(SocketPath());
  // Holding the lock, any socket file left there is a dead instance's.
  QLocalServer::removeServer(path);
  d_->server = std::make_unique<QLocalServer>();
  d_->server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!d_->server->listen(path)) return;
  QObject::connect(d_->server.get(), &QLocalServer::newConnection, d_->server.get(),
                   [server = d_->server.get(), onActivate = std::move(onActivate)] {
                     while (QLocalSocket* socket = server->nextPendingConnection()) {
                       QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                       QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onActivate] {
                         if (socket->readAll().contains("activate")) onActivate();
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

void BringLastActivePopupToFront() {
  if (QWidget* popup = QApplication::activeModalWidget()) {
    popup->raise();
    popup->activateWindow();
  }
}

}  // namespace platform
