// The address echo URL setting: a URL, optionally followed by pin= and a
// SHA-256 fingerprint, as an update URL takes it.
#include "notify/address/echo_setting.h"

#include <gtest/gtest.h>

namespace {

TEST(EchoSetting, SplitsTheUrlFromItsPinAndRefusesWhatCannotBeUsed) {
  const std::string fp = "3A:7F:00:9C:" + std::string(56, 'e');
  const struct {
    std::string text;
    std::optional<EchoSetting> parsed;
    EchoSettingError error;
  } cases[] = {
      {"https://ip.example/", EchoSetting{"https://ip.example/", ""}, EchoSettingError::None},
      {"  http://ip.example/plain  ", EchoSetting{"http://ip.example/plain", ""}, EchoSettingError::None},
      {"https://nas.home.example:8443/ip pin=" + fp, EchoSetting{"https://nas.home.example:8443/ip", fp},
       EchoSettingError::None},
      {"https://nas/ip\tPIN=" + fp, EchoSetting{"https://nas/ip", fp}, EchoSettingError::None},
      {"https://nas/ip pin=3A:7F", std::nullopt, EchoSettingError::BadPin},
      {"http://nas/ip pin=" + fp, std::nullopt, EchoSettingError::PinNeedsHttps},
      {"https://nas/ip extra pin=" + fp, std::nullopt, EchoSettingError::Spaces},
      {"ftp://nas/ip", std::nullopt, EchoSettingError::NotHttp},
      {"https://", std::nullopt, EchoSettingError::NotHttp},
      {"", std::nullopt, EchoSettingError::NotHttp},
  };
  for (const auto& c : cases) {
    EchoSettingError error = EchoSettingError::None;
    const std::optional<EchoSetting> parsed = ParseEchoSetting(c.text, &error);
    EXPECT_EQ(parsed.has_value(), c.parsed.has_value()) << c.text;
    if (parsed && c.parsed) {
      EXPECT_EQ(parsed->url, c.parsed->url) << c.text;
      EXPECT_EQ(parsed->pin, c.parsed->pin) << c.text;
    }
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
