#include "notify/oauth/oauth_sasl.h"

#include <optional>

#include "notify/text/base64.h"
#include "platform/json_object.h"

namespace {

// RFC 5801's saslname: "," and "=" escaped.
std::string SaslName(std::string_view user) {
  std::string out;
  for (const char c : user) {
    if (c == ',') out += "=2C";
    else if (c == '=') out += "=3D";
    else out += c;
  }
  return out;
}

}  // namespace

std::string Xoauth2Response(std::string_view user, std::string_view token) {
  std::string message = "user=";
  message += user;
  message += "\x01" "auth=Bearer ";
  message += token;
  message += "\x01\x01";
  return Base64(message);
}

std::string OAuthBearerResponse(std::string_view user, std::string_view host, int port, std::string_view token) {
  std::string message = "n,a=" + SaslName(user) + ",";
  message += "\x01" "host=";
  message += host;
  message += "\x01" "port=" + std::to_string(port);
  message += "\x01" "auth=Bearer ";
  message += token;
  message += "\x01\x01";
  return Base64(message);
}

std::string ErrorChallengeAnswer(std::string_view mechanism) {
  return mechanism == "OAUTHBEARER" ? Base64("\x01") : std::string();
}

std::string ErrorChallengeReason(std::string_view challenge) {
  const std::optional<std::string> text = Base64Decode(challenge);
  if (!text) return "an unreadable error report";
  const auto members = platform::ParseJsonObject(*text);
  if (!members) {
    std::string shown;
    for (const char c : text->substr(0, 200)) shown += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return shown;
  }
  std::string reason;
  const auto status = members->find("status");
  reason = status != members->end() ? status->second : "no status";
  const auto scope = members->find("scope");
  if (scope != members->end() && !scope->second.empty()) reason += " (scope " + scope->second + ")";
  return reason;
}
