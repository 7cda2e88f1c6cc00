// The phonebook read from nmcli: its terse output parsed, the entries and the
// active connections (RasEnumEntries, RasEnumConnections) read at once or on a
// worker thread (RasReadPhonebook), and the handles that connections keep for
// the process's life.
#include "platform/dialup/phonebook.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/dialup/nmcli.h"
#include "platform/text.h"

namespace platform::terse {

std::vector<std::string_view> Lines(std::string_view out) {
  std::vector<std::string_view> lines;
  while (!out.empty()) {
    const std::size_t end = out.find('\n');
    std::string_view line = out.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    out.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      fields.back() += line[++i];
    } else if (c == ':') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace platform::terse

namespace platform::remote_access {
namespace {

// Mobile broadband, PPPoE, ADSL, Bluetooth, VPN plug-ins and WireGuard.
constexpr std::string_view kEntryTypes[] = {"gsm", "cdma", "pppoe", "adsl", "bluetooth", "vpn", "wireguard"};

constexpr int kReadTimeoutMs = 3000;

Profile ProfileOf(const std::vector<std::string>& fields) {
  return {text::FromUtf8(fields[0]), fields[1], fields[2]};
}

// The readings of the current turn of the event loop.
struct TurnReadings {
  std::optional<nmcli::Output> profiles;
  std::optional<nmcli::Output> active;
  bool clearPending = false;
};

TurnReadings& Readings() {
  static TurnReadings readings;
  return readings;
}

// Keeps output as the turn's reading of slot, until control returns to the event loop.
void Keep(std::optional<nmcli::Output> TurnReadings::*slot, nmcli::Output output) {
  TurnReadings& r = Readings();
  r.*slot = std::move(output);
  if (!r.clearPending && QCoreApplication::instance() != nullptr) {
    r.clearPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      TurnReadings& later = Readings();
      later.profiles.reset();
      later.active.reset();
      later.clearPending = false;
    });
  }
}

const nmcli::Output& Read(std::optional<nmcli::Output> TurnReadings::*slot, const QStringList& command) {
  TurnReadings& r = Readings();
  if (!(r.*slot)) Keep(slot, nmcli::Run(command, kReadTimeoutMs));
  return *(r.*slot);
}

// RasReadPhonebook's readings: one worker thread runs nmcli for one request
// after the other and hands each reading back to this receiver on the GUI
// thread, a child of the application object.
class ReadingService : public QObject {
 public:
  explicit ReadingService(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }
  ~ReadingService() override {
    pool_.clear();        // readings not begun are not begun
    pool_.waitForDone();  // the one under way ends within nmcli's time-outs
  }

  void Request(const Window* window, std::function<void()> done) {
    const std::uint64_t id = ++lastId_;
    pending_.emplace(id, Pending{window, std::move(done)});
    pool_.start([this, id, program = nmcli::Find()] {
      nmcli::Output profiles = nmcli::Run(program, nmcli::ProfilesCommand(), kReadTimeoutMs);
      nmcli::Output active = nmcli::Run(program, nmcli::ActiveCommand(), kReadTimeoutMs);
      QMetaObject::invokeMethod(
          this,
          [this, id, profiles = std::move(profiles), active = std::move(active)] {
            Complete(id, profiles, active);
          },
          Qt::QueuedConnection);
    });
  }

  void CancelFor(const Window* window) {
    std::erase_if(pending_, [window](const auto& entry) { return entry.second.window == window; });
  }

 private:
  struct Pending {
    const Window* window;
    std::function<void()> done;
  };

  void Complete(std::uint64_t id, const nmcli::Output& profiles, const nmcli::Output& active) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    const std::function<void()> done = std::move(it->second.done);
    pending_.erase(it);
    Keep(&TurnReadings::profiles, profiles);
    Keep(&TurnReadings::active, active);
    done();
  }

  QThreadPool pool_;
  std::map<std::uint64_t, Pending> pending_;
  std::uint64_t lastId_ = 0;
};

QPointer<ReadingService>& ReadingServicePointer() {
  static QPointer<ReadingService> service;
  return service;
}

// The leading number of a value such as "70 (connecting (getting IP configuration))".
int LeadingNumber(std::string_view value) {
  int n = -1;
  std::from_chars(value.data(), value.data() + value.size(), n);
  return n;
}

}  // namespace

bool IsEntryType(std::string_view type) {
  for (std::string_view t : kEntryTypes) {
    if (t == type) return true;
  }
  return false;
}

std::vector<Profile> ParseProfiles(std::string_view out) {
  std::vector<Profile> profiles;
  for (std::string_view line : terse::Lines(out)) {
    const std::vector<std::string> f = terse::Fields(line);
    if (f.size() != 3 || f[1].empty() || !IsEntryType(f[2])) continue;
    profiles.push_back(ProfileOf(f));
  }
  return profiles;
}

std::vector<ActiveProfile> ParseActive(std::string_view out) {
  std::vector<ActiveProfile> active;
  for (std::string_view line : terse::Lines(out)) {
    const std::vector<std::string> f = terse::Fields(line);
    if (f.size() != 5 || f[1].empty() || !IsEntryType(f[2])) continue;
    active.push_back({ProfileOf(f), f[3], f[4]});
  }
  return active;
}

int DeviceStateOf(std::string_view out, std::string_view uuid) {
  int state = -1;
  for (std::string_view line : terse::Lines(out)) {
    const std::size_t colon = line.find(':');
    const std::string_view key = line.substr(0, colon);
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    if (line.empty() || key == "GENERAL.DEVICE") {
      state = -1;  // the next device's record
    } else if (key == "GENERAL.STATE") {
      state = LeadingNumber(value);
    } else if (key == "GENERAL.CON-UUID" && value == uuid && state >= 0) {
      return state;
    }
  }
  return -1;
}

UINT ReadProfiles(std::vector<Profile>& profiles) {
  const nmcli::Output& o = Read(&TurnReadings::profiles, nmcli::ProfilesCommand());
  profiles = o.error == 0 ? ParseProfiles(o.out) : std::vector<Profile>();
  return o.error;
}

UINT ReadActive(std::vector<ActiveProfile>& active) {
  const nmcli::Output& o = Read(&TurnReadings::active, nmcli::ActiveCommand());
  active = o.error == 0 ? ParseActive(o.out) : std::vector<ActiveProfile>();
  return o.error;
}

void CancelReadingsFor(const Window* window) {
  ReadingService* service = ReadingServicePointer().data();
  if (service != nullptr) service->CancelFor(window);
}

// The connection handles, kept in both directions.
namespace {

struct HandleTable {
  std::mutex mutex;
  std::map<std::string, HRASCONN> byUuid;
  std::map<HRASCONN, std::string> byHandle;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HRASCONN HandleFor(const std::string& uuid) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto [it, added] = t.byUuid.try_emplace(uuid, t.byUuid.size() + 1);
  if (added) t.byHandle.emplace(it->second, uuid);
  return it->second;
}

std::optional<std::string> UuidOf(HRASCONN handle) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.byHandle.find(handle);
  if (it == t.byHandle.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform::remote_access

namespace platform {

std::string RasGetErrorString(UINT error) {
  switch (error) {
    case 0: return "no error";
    case RAS_ERROR_NO_NMCLI: return "nmcli not found: NetworkManager is not installed (or nmcli is not on PATH)";
    case RAS_ERROR_STALLED: return "nmcli did not answer in time";
    case RAS_ERROR_CRASHED: return "nmcli ended abnormally";
    case RAS_ERROR_NO_ENTRY: return "no dial-up entry of that name";
    case RAS_ERROR_INVALID_HANDLE: return "no such connection";
    // nmcli's own exit statuses.
    case 3: return "nmcli's time-out expired";
    case 4: return "NetworkManager could not activate the connection";
    case 8: return "NetworkManager is not running";
    case 10: return "NetworkManager has no such connection";
    default: return "nmcli failed with exit status " + std::to_string(error);
  }
}

void RasReadPhonebook(const Window* window, std::function<void()> done) {
  QPointer<remote_access::ReadingService>& service = remote_access::ReadingServicePointer();
  if (service.isNull() && QCoreApplication::instance() != nullptr) {
    service = new remote_access::ReadingService(QCoreApplication::instance());
  }
  if (service.isNull()) {
    done();  // no event loop to come back to: the readings run at once
    return;
  }
  service->Request(window, std::move(done));
}

UINT RasEnumEntries(std::vector<std::string>& names) {
  names.clear();
  std::vector<remote_access::Profile> profiles;
  const UINT error = remote_access::ReadProfiles(profiles);
  for (const remote_access::Profile& p : profiles) names.push_back(p.name);
  return error;
}

UINT RasEnumConnections(std::vector<RasConnection>& connections) {
  connections.clear();
  std::vector<remote_access::ActiveProfile> active;
  const UINT error = remote_access::ReadActive(active);
  for (const remote_access::ActiveProfile& a : active) {
    connections.push_back({remote_access::HandleFor(a.profile.uuid), a.profile.name});
  }
  return error;
}

}  // namespace platform
