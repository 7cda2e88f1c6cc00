#include "platform/files.h"
#include "settings/keys.h"
#include "settings/settings_io.h"

namespace settings {

bool SettingsFileExists() { return platform::files::FileExists(kSettingsFile); }

void ApplyNewFileDefaults(MainSettings& s) {
  s.m_bFtpPassive = 1;
  s.m_nLanguage = 0;  // the locale's language
}

}  // namespace settings
