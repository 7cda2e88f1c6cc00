#include "notify/update/secret_free_url.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "notify/update/update_url.h"

namespace {

// The query parameters of the common update protocols that carry no secret.
constexpr std::array<std::string_view, 12> kPlainNames = {"hostname", "host",  "domain", "domains", "myip", "myipv6",
                                                          "ip",       "ipv6",  "ipv4",   "name",    "system", "wildcard"};

bool IsPlainName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(kPlainNames.begin(), kPlainNames.end(), lower) != kPlainNames.end();
}

bool IsKeyword(std::string_view value) { return value.size() >= 2 && value.front() == '%' && value.back() == '%'; }

}  // namespace

std::string SecretFreeUrl(std::string_view url) {
  if (const std::size_t hash = url.find('#'); hash != std::string_view::npos) url = url.substr(0, hash);
  const std::size_t question = url.find('?');
  std::string out = MaskedUrl(url.substr(0, question));
  if (question == std::string_view::npos) return out;
  out += '?';
  std::string_view query = url.substr(question + 1);
  bool first = true;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (!first) out += '&';
    first = false;
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) {
      out += pair;
    } else {
      const std::string_view name = pair.substr(0, eq);
      const std::string_view value = pair.substr(eq + 1);
      out += name;
      out += '=';
      out += IsPlainName(name) || IsKeyword(value) || value.empty() ? std::string(value) : std::string("***");
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}
