#include "platform/activation.h"

#include <cstdlib>

#include <QByteArray>
#include <QtGlobal>

namespace platform {
namespace {

constexpr std::size_t kMaxToken = 512;

bool Passable(const std::string& token) {
  if (token.empty() || token.size() > kMaxToken) return false;
  for (const char c : token) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

std::string OwnActivationToken() {
  const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
  return token != nullptr && Passable(token) ? std::string(token) : std::string();
}

// Qt's Wayland shell takes the token for an activation from the environment
// variable and removes it once used, so the pending token lives there.
void SetPendingActivationToken(const std::string& token) {
  if (Passable(token)) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
}

std::string PendingActivationToken() { return OwnActivationToken(); }

}  // namespace platform
