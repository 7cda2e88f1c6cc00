#include "platform/dialup/remote_access_handles.h"

#include <map>
#include <mutex>

namespace platform::remote_access {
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
