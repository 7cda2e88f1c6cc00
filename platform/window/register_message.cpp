#include "platform/register_message.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;

std::string Folded(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

UINT RegisterWindowMessage(std::string_view name) {
  if (name.empty()) return 0;
  static std::mutex mutex;
  static std::map<std::string, UINT> registered;
  std::lock_guard lock(mutex);
  const std::string key = Folded(name);
  if (auto it = registered.find(key); it != registered.end()) return it->second;
  const UINT next = kFirst + static_cast<UINT>(registered.size());
  if (next > kLast) return 0;
  registered.emplace(key, next);
  return next;
}

}  // namespace platform
