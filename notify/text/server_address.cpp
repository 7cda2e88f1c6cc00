#include "notify/text/server_address.h"

namespace {

// The port of a decimal text from 1 to 65535 (at most 5 digits); 0 otherwise.
int PortOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return 0;
  int port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 ? port : 0;
}

}  // namespace

ServerAddress SplitServerAddress(std::string_view setting, int defaultPort) {
  const ServerAddress whole{std::string(setting), defaultPort};
  if (!setting.empty() && setting.front() == '[') {
    const std::size_t close = setting.find(']');
    if (close == std::string_view::npos || close == 1) return whole;
    const std::string host(setting.substr(1, close - 1));
    const std::string_view rest = setting.substr(close + 1);
    if (rest.empty()) return {host, defaultPort};
    const int port = rest.front() == ':' ? PortOf(rest.substr(1)) : 0;
    return port != 0 ? ServerAddress{host, port} : whole;
  }
  const std::size_t colon = setting.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return whole;
  // More than one colon: an IPv6 address, which names no port without brackets.
  if (setting.find(':') != colon) return whole;
  const int port = PortOf(setting.substr(colon + 1));
  if (port == 0) return whole;
  return {std::string(setting.substr(0, colon)), port};
}
