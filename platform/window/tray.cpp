#include "platform/tray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "platform/text.h"
#include "platform/window.h"
#include "platform/window/resources.h"
#include "res/resources.h"

namespace platform {
namespace {

struct TrayEntry {
  Window* owner = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  std::unique_ptr<QSystemTrayIcon> icon;  // null while there is no notification area
  int resource = 0;
  std::string tip;
  std::string lastMessage;  // title, LF, text
};

std::map<std::pair<const Window*, UINT>, TrayEntry>& Entries() {
  static std::map<std::pair<const Window*, UINT>, TrayEntry> entries;
  return entries;
}

// Qt's offscreen and minimal platforms have no notification area (and warn when
// one is asked for).
bool PlatformWithoutArea() {
  const QString platform = QGuiApplication::platformName();
  return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// A StatusNotifierItem host (the tray of current desktops, reached over D-Bus)
// is registered with the watcher. Asked here rather than of Qt, which asks
// once and keeps the answer: a host that comes later would never be used.
bool StatusNotifierHostRegistered() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr ||
      !bus.interface()->isServiceRegistered(kWatcherService).value()) {
    return false;
  }
  QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

// A StatusNotifierItem watcher runs (its host may still be to come). A host
// reports a primary activation, never a double-click: there the activation is
// what the double-click is on an XEmbed tray.
bool StatusNotifierHost() {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  return bus != nullptr && bus->isServiceRegistered(kWatcherService).value();
}

// Whether a notification area is there now: a StatusNotifierItem host, or on
// X11 an XEmbed tray (which Qt finds itself). Asking Qt while a watcher waits
// for its host would make Qt use XEmbed for good, so with a watcher Qt is asked
// only once the host has not come within a few seconds of the first question.
bool NotificationAreaNow() {
  if (PlatformWithoutArea()) return false;
  if (StatusNotifierHostRegistered()) return true;
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return false;
  static const auto firstAsked = std::chrono::steady_clock::now();
  const bool hostMayCome = StatusNotifierHost() && std::chrono::steady_clock::now() - firstAsked < std::chrono::seconds(8);
  return !hostMayCome && QSystemTrayIcon::isSystemTrayAvailable();
}

LPARAM MouseMessage(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context: return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick: return WM_MBUTTONUP_MSG;
    case QSystemTrayIcon::Trigger: return StatusNotifierHost() ? WM_LBUTTONDBLCLK : WM_LBUTTONUP_MSG;
    default: return WM_LBUTTONUP_MSG;
  }
}


// Makes the entry's icon and shows it.
void ShowIcon(TrayEntry& entry) {
  if (!entry.icon) {
    entry.icon = std::make_unique<QSystemTrayIcon>();
    Window* owner = entry.owner;
    const UINT id = entry.id;
    const UINT callbackMessage = entry.callbackMessage;
    QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get(),
                     [owner, id, callbackMessage](QSystemTrayIcon::ActivationReason reason) {
                       owner->PostMessage(callbackMessage, id, MouseMessage(reason));
                     });
  }
  entry.icon->setIcon(LoadIcon(entry.resource));
  entry.icon->setToolTip(text::ToQString(entry.tip));
  entry.icon->show();
}

// While icons wait for a notification area, looks for one: at once when the
// watcher's D-Bus name appears, and every few seconds (a host registers with
// the watcher later; an XEmbed tray has no D-Bus name).
class AreaWatch {
 public:
  void Start() {
    if (timer_) return;
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(3000);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Check(); });
    timer_->start();
    if (QDBusConnection::sessionBus().isConnected()) {
      names_ = std::make_unique<QDBusServiceWatcher>(kWatcherService, QDBusConnection::sessionBus(),
                                                     QDBusServiceWatcher::WatchForRegistration);
      QObject::connect(names_.get(), &QDBusServiceWatcher::serviceRegistered, names_.get(), [this] {
        QTimer::singleShot(200, timer_.get(), [this] { Check(); });
      });
    }
  }
  void Stop() {
    timer_.reset();
    names_.reset();
  }

 private:
  void Check();
  std::unique_ptr<QTimer> timer_;
  std::unique_ptr<QDBusServiceWatcher> names_;
};

AreaWatch& Watch() {
  static AreaWatch watch;
  return watch;
}

void AreaWatch::Check() {
  if (!NotificationAreaNow()) return;
  for (auto& [key, entry] : Entries()) ShowIcon(entry);
  Stop();
}

}  // namespace

bool TrayAddIcon(Window& owner, UINT id, UINT callbackMessage, int iconId, const std::string& tip) {
  InitResources();
  TrayEntry& entry = Entries()[{&owner, id}];
  entry.owner = &owner;
  entry.id = id;
  entry.callbackMessage = callbackMessage;
  entry.resource = iconId;
  entry.tip = tip;
  if (PlatformWithoutArea()) return true;
  // No icon object while there is no notification area (it would have nowhere
  // to show and Qt warns): it is made when one appears.
  if (entry.icon || NotificationAreaNow()) {
    ShowIcon(entry);
  } else {
    Watch().Start();
  }
  return true;
}

bool TraySetTip(Window& owner, UINT id, const std::string& tip) {
  auto it = Entries().find({&owner, id});
  if (it == Entries().end()) return false;
  it->second.tip = tip;
  if (it->second.icon) it->second.icon->setToolTip(text::ToQString(tip));
  return true;
}

bool TrayShowMessage(Window& owner, UINT id, const std::string& title, const std::string& text) {
  auto it = Entries().find({&owner, id});
  if (it == Entries().end()) return false;
  it->second.lastMessage = title + "\n" + text;
  if (it->second.icon) {
    it->second.icon->showMessage(text::ToQString(title), text::ToQString(text), QSystemTrayIcon::Information);
  }
  return true;
}

bool TrayDeleteIcon(Window& owner, UINT id) {
  Entries().erase({&owner, id});
  return true;
}

namespace {
TrayAvailabilitySource& AvailabilitySource() {
  static TrayAvailabilitySource source;
  return source;
}
}  // namespace

bool TrayAvailable() {
  if (const TrayAvailabilitySource& source = AvailabilitySource()) return source();
  return PlatformWithoutArea() || NotificationAreaNow();
}

TrayAvailabilitySource SetTrayAvailabilitySource(TrayAvailabilitySource source) {
  return std::exchange(AvailabilitySource(), std::move(source));
}

void TrayDeleteAllOf(const Window& owner) {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end();) {
    it = it->first.first == &owner ? entries.erase(it) : std::next(it);
  }
}

bool TrayHasIcon(const Window& owner, UINT id) { return Entries().count({&owner, id}) != 0; }

int TrayIconResource(const Window& owner, UINT id) {
  auto it = Entries().find({&owner, id});
  return it == Entries().end() ? 0 : it->second.resource;
}

std::string TrayTip(const Window& owner, UINT id) {
  auto it = Entries().find({&owner, id});
  return it == Entries().end() ? std::string() : it->second.tip;
}

std::string TrayLastMessage(const Window& owner, UINT id) {
  auto it = Entries().find({&owner, id});
  return it == Entries().end() ? std::string() : it->second.lastMessage;
}

}  // namespace platform
