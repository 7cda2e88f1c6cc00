#include "notify/update/update_url.h"

#include <cctype>

#include "notify/text/base64.h"

UrlAuthority SplitAuthority(std::string_view url) {
  UrlAuthority a;
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return a;
  a.begin = scheme + 3;
  a.end = url.find_first_of("/?#", a.begin);
  if (a.end == std::string_view::npos) a.end = url.size();
  const std::string_view authority = url.substr(a.begin, a.end - a.begin);
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    a.hasUserInfo = true;
    a.userInfo = std::string(authority.substr(0, at));
    a.host = std::string(authority.substr(at + 1));
  } else {
    a.host = std::string(authority);
  }
  return a;
}

UrlCredentials TakeCredentials(std::string_view url) {
  UrlCredentials c;
  const UrlAuthority a = SplitAuthority(url);
  c.url = std::string(url);
  if (!a.hasUserInfo) return c;
  c.present = true;
  const std::size_t colon = a.userInfo.find(':');
  c.user = PercentDecode(std::string_view(a.userInfo).substr(0, colon));
  if (colon != std::string::npos) c.password = PercentDecode(std::string_view(a.userInfo).substr(colon + 1));
  c.url = std::string(url.substr(0, a.begin)) + a.host + std::string(url.substr(a.end));
  return c;
}

std::string MaskedUrl(std::string_view url) {
  const UrlAuthority a = SplitAuthority(url);
  if (!a.hasUserInfo) return std::string(url);
  const std::size_t colon = a.userInfo.find(':');
  if (colon == std::string::npos) return std::string(url);
  return std::string(url.substr(0, a.begin)) + a.userInfo.substr(0, colon) + ":***@" + a.host +
         std::string(url.substr(a.end));
}

std::string PercentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // RFC 3986's unreserved characters, by their ASCII codes (not the locale's letters).
    const bool alnum = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    if (alnum || b == '-' || b == '.' || b == '_' || b == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0 &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string BasicAuthorization(std::string_view user, std::string_view password) {
  std::string pair(user);
  pair += ':';
  pair += password;
  return "Basic " + Base64(pair);
}
