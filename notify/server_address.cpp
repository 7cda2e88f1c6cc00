#include "notify/server_address.h"

ServerAddress SplitServerAddress(std::string_view setting, int defaultPort) {
  const std::size_t colon = setting.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return {std::string(setting), defaultPort};
  const std::string_view digits = setting.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return {std::string(setting), defaultPort};
  int port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return {std::string(setting), defaultPort};
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return {std::string(setting), defaultPort};
  return {std::string(setting.substr(0, colon)), port};
}
