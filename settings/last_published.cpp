#include "settings/last_published.h"

#include <array>

#include "platform/profile.h"
#include "settings/keys.h"

namespace settings {

PublishedAddresses ReadLastPublished() {
  return {platform::GetPrivateProfileString(kLastPublished, kLastAddress, "", kTextBuffer, kSettingsFile),
          platform::GetPrivateProfileString(kLastPublished, kLastAddress6, "", kTextBuffer, kSettingsFile)};
}

bool WriteLastPublished(const PublishedAddresses& published) {
  const std::array<platform::ProfileEntry, 2> entries{{
      {kLastPublished, kLastAddress, published.address},
      {kLastPublished, kLastAddress6, published.address6},
  }};
  return platform::WritePrivateProfileStrings(entries, kSettingsFile);
}

}  // namespace settings
