#include "platform/shutdown.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QString>

#include "platform/text.h"

namespace platform {
namespace {

// Long enough for the desktop to ask the user to authenticate.
constexpr int kReplyTimeoutMs = 60000;
const QString kPrivateConnection = QStringLiteral("tavek-power-off");

std::string Describe(const QString& name, const QString& message) {
  const QString line = name.isEmpty() ? message : message.isEmpty() ? name : name + QStringLiteral(": ") + message;
  return text::FromUtf8(line.toUtf8().toStdString());
}

bool AskPowerOff(QDBusConnection& bus, std::string* error) {
  if (!bus.isConnected()) {
    const QDBusError why = bus.lastError();
    if (error != nullptr) {
      *error = why.isValid() ? Describe(why.name(), why.message()) : text::FromUtf8("the system bus is not reachable");
    }
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
  // Interactive, in the argument and in the message's flag: the desktop's
  // policy decides, and may ask the user to authenticate.
  call << true;
  call.setInteractiveAuthorizationAllowed(true);
  // The wait keeps the window's messages flowing (as the program's other waits
  // do), so the window is not frozen while the desktop asks for a password.
  const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kReplyTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  if (error != nullptr) {
    *error = reply.type() == QDBusMessage::ErrorMessage ? Describe(reply.errorName(), reply.errorMessage())
                                                        : text::FromUtf8("no reply to PowerOff");
  }
  return false;
}

bool g_powerOffForbidden = false;

}  // namespace

void ForbidPowerOff(bool forbidden) { g_powerOffForbidden = forbidden; }

bool RequestPowerOff(std::string* error) {
  if (g_powerOffForbidden) {
    if (error != nullptr) *error = text::FromUtf8("not for a transfer from the command line");
    return false;
  }
  // libdbus reads DBUS_SYSTEM_BUS_ADDRESS once per process; read it here each time
  // so that the address in force now is the one used.
  const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (address.isEmpty()) {
    QDBusConnection bus = QDBusConnection::systemBus();
    return AskPowerOff(bus, error);
  }
  bool done = false;
  {
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), kPrivateConnection);
    done = AskPowerOff(bus, error);
  }
  QDBusConnection::disconnectFromBus(kPrivateConnection);
  return done;
}

}  // namespace platform
