#include "notify/address/echo_setting.h"

#include <algorithm>
#include <cctype>

#include "platform/tls.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::optional<EchoSetting> Fail(EchoSettingError* error, EchoSettingError why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<EchoSetting> ParseEchoSetting(std::string_view text, EchoSettingError* error) {
  if (error != nullptr) *error = EchoSettingError::None;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return Fail(error, EchoSettingError::NotHttp);
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  EchoSetting setting;
  const std::size_t space = text.find_last_of(" \t");
  if (space != std::string_view::npos && StartsWithNoCase(text.substr(space + 1), "pin=")) {
    setting.pin = std::string(text.substr(space + 5));
    text = text.substr(0, text.find_last_not_of(" \t", space) + 1);
    if (!platform::IsSha256Pin(setting.pin)) return Fail(error, EchoSettingError::BadPin);
  }
  const bool https = StartsWithNoCase(text, "https://");
  if ((!https && !StartsWithNoCase(text, "http://")) || text.size() <= (https ? 8u : 7u)) {
    return Fail(error, EchoSettingError::NotHttp);
  }
  if (text.find_first_of(" \t") != std::string_view::npos) return Fail(error, EchoSettingError::Spaces);
  if (!https && !setting.pin.empty()) return Fail(error, EchoSettingError::PinNeedsHttps);
  setting.url = std::string(text);
  return setting;
}
