// Dials and hang-ups: `nmcli connection up` runs in the background while polls
// of nmcli follow the activation's progress; each dial reports to its window as
// posted messages until it fails, its connection goes down, it is hung up or
// replaced, or its window goes. Everything runs on the GUI thread, driven by
// the processes' signals and timers.
#include "platform/dialup/dial.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "platform/dialup/nmcli.h"
#include "platform/dialup/phonebook.h"
#include "platform/remote_access.h"
#include "platform/window.h"

namespace platform::remote_access {

int LevelOfDeviceState(int deviceState) {
  switch (deviceState) {
    case 40:  // prepare
    case 50:  // config: the modem dials, the link comes up, the peer authenticates
    case 60:  // need-auth
      return 1;
    case 70:  // ip-config: addresses are negotiated on the link
      return 2;
    case 80:   // ip-check
    case 90:   // secondaries
    case 100:  // activated
      return 3;
    default:
      return 0;
  }
}

int LevelOfActiveState(std::string_view state) {
  if (state == "activating") return 1;
  if (state == "activated") return kProgressLevels;
  return 0;
}

}  // namespace platform::remote_access

namespace platform {
namespace {

using remote_access::kProgressLevels;
using remote_access::kProgressStates;

constexpr int kActivatingPollMs = 200;
constexpr int kConnectedPollMs = 2000;
constexpr int kPollLimitMs = 10000;
constexpr int kKillWaitMs = 1000;
// nmcli gives up by itself after its wait; this only ends an nmcli that hangs.
constexpr int kUpLimitMs = (nmcli::kUpWaitSeconds + 15) * 1000;

class Dial;

// Owns the dials; a child of the application object.
class DialService : public QObject {
 public:
  using QObject::QObject;
  std::map<HRASCONN, Dial*> dials;
};

QPointer<DialService>& ServicePointer() {
  static QPointer<DialService> service;
  return service;
}

DialService* Service() {
  QPointer<DialService>& service = ServicePointer();
  if (service.isNull() && QCoreApplication::instance() != nullptr) {
    service = new DialService(QCoreApplication::instance());
  }
  return service.data();
}

class Dial : public QObject {
 public:
  Dial(DialService* service, HRASCONN handle, remote_access::Profile profile, Window* window, UINT message)
      : QObject(service),
        service_(service),
        handle_(handle),
        profile_(std::move(profile)),
        window_(window),
        message_(message) {}

  Window* window() const { return window_; }

  bool Start() {
    up_ = nmcli::Start(nmcli::UpCommand(profile_.uuid), this);
    if (up_ == nullptr) return false;
    connect(up_, &QProcess::finished, this, [this] { OnUpFinished(); });
    upLimit_.setSingleShot(true);
    connect(&upLimit_, &QTimer::timeout, this, [this] {
      upStalled_ = true;
      up_->kill();
    });
    upLimit_.start(kUpLimitMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { Poll(); });
    pollTimer_.start(kActivatingPollMs);
    return true;
  }

  // No more reports. A running nmcli is stopped: stopping `connection up` does
  // not stop an activation that NetworkManager has begun.
  void End() {
    if (ended_) return;
    ended_ = true;
    pollTimer_.stop();
    upLimit_.stop();
    for (QProcess* process : {up_, poll_}) {
      if (process == nullptr) continue;
      process->kill();
      process->waitForFinished(kKillWaitMs);  // its finish handler sees the end
    }
    auto it = service_->dials.find(handle_);
    if (it != service_->dials.end() && it->second == this) service_->dials.erase(it);
    deleteLater();
  }

 private:
  void Post(UINT state, UINT error) {
    if (!ended_) window_->PostMessage(message_, state, static_cast<LPARAM>(error));
  }

  // Reports the progress states up to level that have not been reported yet.
  void Advance(int level) {
    for (; level_ < level && level_ < kProgressLevels; ++level_) Post(kProgressStates[level_], 0);
  }

  // While activating, a profile on a device of its own is followed by its
  // device's state and a VPN by its active connection's; once connected, the
  // active list shows whether the connection is still up.
  bool PollsActiveList() const { return connected_ || profile_.type == "vpn"; }

  void Poll() {
    if (ended_) return;
    if (poll_ != nullptr) {
      if (pollAge_.elapsed() > kPollLimitMs) poll_->kill();  // its finish drops it
      return;
    }
    const bool activeList = PollsActiveList();
    poll_ = nmcli::Start(activeList ? nmcli::ActiveCommand() : nmcli::DevicesCommand(), this);
    if (poll_ == nullptr) return;
    pollAge_.start();
    connect(poll_, &QProcess::finished, this, [this, activeList] { OnPollFinished(activeList); });
  }

  void OnPollFinished(bool activeList) {
    QProcess* poll = poll_;
    poll_ = nullptr;
    poll->deleteLater();
    // A failed poll, or one that began before the dial connected, says nothing.
    if (ended_ || nmcli::ErrorOf(*poll) != 0 || activeList != PollsActiveList()) return;
    const std::string out = poll->readAllStandardOutput().toStdString();
    if (!activeList) {
      Advance(remote_access::LevelOfDeviceState(remote_access::DeviceStateOf(out, profile_.uuid)));
      return;
    }
    const remote_access::ActiveProfile* mine = nullptr;
    const std::vector<remote_access::ActiveProfile> active = remote_access::ParseActive(out);
    for (const remote_access::ActiveProfile& a : active) {
      if (a.profile.uuid == profile_.uuid) mine = &a;
    }
    if (!connected_) {
      if (mine != nullptr) Advance(remote_access::LevelOfActiveState(mine->state));
    } else if (mine == nullptr || mine->state == "deactivating" || mine->state == "deactivated") {
      Post(RASCS_Disconnected, 0);
      End();
    }
  }

  void OnUpFinished() {
    upLimit_.stop();
    const UINT error = upStalled_ ? RAS_ERROR_STALLED : nmcli::ErrorOf(*up_);
    up_->deleteLater();
    up_ = nullptr;
    if (ended_) return;
    if (error != 0) {
      Post(level_ == 0 ? RASCS_OpenPort : kProgressStates[level_ - 1], error);
      End();
      return;
    }
    Advance(kProgressLevels);
    Post(RASCS_Connected, 0);
    connected_ = true;
    pollTimer_.start(kConnectedPollMs);
  }

  DialService* service_;
  HRASCONN handle_;
  remote_access::Profile profile_;
  Window* window_;
  UINT message_;
  QProcess* up_ = nullptr;
  QProcess* poll_ = nullptr;
  QElapsedTimer pollAge_;
  QTimer pollTimer_;
  QTimer upLimit_;
  bool upStalled_ = false;
  int level_ = 0;  // how many progress states have been reported
  bool connected_ = false;
  bool ended_ = false;
};

void EndDial(DialService* service, HRASCONN handle) {
  auto it = service->dials.find(handle);
  if (it != service->dials.end()) it->second->End();
}

}  // namespace

UINT RasDial(std::string_view entryName, Window* window, UINT message, HRASCONN& handle) {
  handle = 0;
  DialService* service = Service();
  if (service == nullptr || window == nullptr) return RAS_ERROR_NO_NMCLI;
  std::vector<remote_access::Profile> profiles;
  if (const UINT error = remote_access::ReadProfiles(profiles); error != 0) return error;
  const remote_access::Profile* profile = nullptr;
  for (const remote_access::Profile& p : profiles) {
    if (p.name == entryName) {
      profile = &p;
      break;
    }
  }
  if (profile == nullptr) return RAS_ERROR_NO_ENTRY;

  const HRASCONN h = remote_access::HandleFor(profile->uuid);
  EndDial(service, h);
  auto* dial = new Dial(service, h, *profile, window, message);
  if (!dial->Start()) {
    delete dial;
    return RAS_ERROR_NO_NMCLI;
  }
  service->dials[h] = dial;
  handle = h;
  return 0;
}

UINT RasHangUp(HRASCONN handle) {
  const std::optional<std::string> uuid = remote_access::UuidOf(handle);
  if (!uuid) return RAS_ERROR_INVALID_HANDLE;
  DialService* service = Service();
  if (service == nullptr) return RAS_ERROR_NO_NMCLI;
  EndDial(service, handle);
  // Left to finish on its own, even when the program ends right after.
  return nmcli::StartDetached(nmcli::DownCommand(*uuid)) ? 0 : RAS_ERROR_NO_NMCLI;
}

void RasEndReports(HRASCONN handle) {
  DialService* service = ServicePointer().data();
  if (service != nullptr) EndDial(service, handle);
}

void CancelDialNotificationsFor(const Window* window) {
  remote_access::CancelReadingsFor(window);
  DialService* service = ServicePointer().data();
  if (service == nullptr) return;
  std::vector<Dial*> dials;
  for (const auto& [handle, dial] : service->dials) {
    if (dial->window() == window) dials.push_back(dial);
  }
  for (Dial* dial : dials) dial->End();
}

}  // namespace platform
