// The address echo URL setting: "URL" or "URL pin=FINGERPRINT", as an update
// URL takes its pin= (the fingerprint replaces the chain and name checks of a
// server with a certificate of its own).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct EchoSetting {
  std::string url;
  std::string pin;  // as written after pin=; empty for none
};

enum class EchoSettingError { None, NotHttp, Spaces, BadPin, PinNeedsHttps };

// The setting's parts; nullopt (with error) for an empty setting too.
std::optional<EchoSetting> ParseEchoSetting(std::string_view text, EchoSettingError* error = nullptr);
