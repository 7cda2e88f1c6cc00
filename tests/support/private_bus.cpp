#include "support/private_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>

namespace tests {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartLimit = std::chrono::seconds(60);

// A bus that anyone of this user may use for anything; its socket lives in the
// fixture's directory.
std::string Config(const std::string& socketDir) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <listen>unix:dir=" + socketDir + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

void End(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();  // SIGTERM to the process's own id
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

int g_connections = 0;

}  // namespace

PrivateBus::PrivateBus() : connection_("tests-private-bus-" + std::to_string(++g_connections)) {
  const std::string config = dir_.file("bus.conf");
  WriteFile(config, Config(dir_.path()));
  daemon_ = std::make_unique<QProcess>();
  daemon_->setProcessChannelMode(QProcess::SeparateChannels);
  daemon_->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                  QString::fromStdString("--config-file=" + config)});
  if (!daemon_->waitForStarted(10000)) {
    error_ = "dbus-daemon did not start: " + daemon_->errorString().toStdString();
    return;
  }
  const auto deadline = Clock::now() + kStartLimit;
  while (!daemon_->canReadLine() && Clock::now() < deadline && daemon_->state() == QProcess::Running) {
    daemon_->waitForReadyRead(100);
  }
  if (!daemon_->canReadLine()) {
    error_ = "dbus-daemon printed no address: " + daemon_->readAllStandardError().toStdString();
    return;
  }
  address_ = daemon_->readLine().trimmed().toStdString();
}

PrivateBus::~PrivateBus() {
  QDBusConnection::disconnectFromBus(QString::fromStdString(connection_));
  if (mock_) End(*mock_);
  if (daemon_) End(*daemon_);
}

bool PrivateBus::NameOwned(const std::string& busName) {
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address_), QString::fromStdString(connection_));
  if (!bus.isConnected()) return false;
  return bus.interface()->isServiceRegistered(QString::fromStdString(busName)).value();
}

bool PrivateBus::StartMock(const std::string& templateName, const std::string& busName,
                           const std::string& callLog) {
  if (address_.empty()) return false;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromStdString(address_));
  mock_ = std::make_unique<QProcess>();
  mock_->setProcessEnvironment(env);
  mock_->setProcessChannelMode(QProcess::ForwardedChannels);
  // Debian's own interpreter, where python3-dbusmock is installed.
  mock_->start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                QStringLiteral("--template"), QString::fromStdString(templateName), QStringLiteral("--logfile"),
                QString::fromStdString(callLog)});
  if (!mock_->waitForStarted(10000)) {
    error_ = "dbusmock did not start: " + mock_->errorString().toStdString();
    return false;
  }
  const auto deadline = Clock::now() + kStartLimit;
  while (Clock::now() < deadline) {
    if (NameOwned(busName)) return true;
    if (mock_->state() != QProcess::Running) {
      error_ = "dbusmock ended (its output is above)";
      return false;
    }
    QThread::msleep(50);
  }
  error_ = "dbusmock did not take " + busName;
  return false;
}

bool PrivateBus::SetMockMethod(const std::string& busName, const std::string& path, const std::string& interface,
                               const std::string& method, const std::string& inSignature,
                               const std::string& code) {
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address_), QString::fromStdString(connection_));
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(busName), QString::fromStdString(path),
                                                     QStringLiteral("org.freedesktop.DBus.Mock"),
                                                     QStringLiteral("AddMethod"));
  call << QString::fromStdString(interface) << QString::fromStdString(method) << QString::fromStdString(inSignature)
       << QString() << QString::fromStdString(code);
  const QDBusMessage reply = bus.call(call, QDBus::Block, 30000);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  error_ = "AddMethod failed: " + reply.errorMessage().toStdString();
  return false;
}

}  // namespace tests
