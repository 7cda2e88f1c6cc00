#include "platform/tray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>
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
  std::unique_ptr<QSystemTrayIcon> icon;  // null where there is no notification area
  int resource = 0;
  std::string tip;
  std::string lastMessage;  // title, LF, text
};

std::map<std::pair<const Window*, UINT>, TrayEntry>& Entries() {
  static std::map<std::pair<const Window*, UINT>, TrayEntry> entries;
  return entries;
}

// Qt's offscreen and minimal platforms have no notification area (and warn when
// one is asked for); any other platform gets a real icon, which appears as soon
// as a tray host runs.
bool HasNotificationArea() {
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

// A StatusNotifierItem host (the tray of current desktops, reached over D-Bus)
// reports a primary activation, never a double-click: there the activation is
// what the double-click is on an XEmbed tray.
bool StatusNotifierHost() {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  return bus != nullptr && bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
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

}  // namespace

bool TrayAddIcon(Window& owner, UINT id, UINT callbackMessage, int iconId, const std::string& tip) {
  InitResources();
  TrayEntry& entry = Entries()[{&owner, id}];
  entry.resource = iconId;
  entry.tip = tip;
  if (!HasNotificationArea()) return true;
  if (!entry.icon) {
    entry.icon = std::make_unique<QSystemTrayIcon>();
    QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get(),
                     [&owner, id, callbackMessage](QSystemTrayIcon::ActivationReason reason) {
                       owner.PostMessage(callbackMessage, id, MouseMessage(reason));
                     });
  }
  entry.icon->setIcon(LoadIcon(iconId));
  entry.icon->setToolTip(text::ToQString(tip));
  entry.icon->show();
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
  return !HasNotificationArea() || QSystemTrayIcon::isSystemTrayAvailable();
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
