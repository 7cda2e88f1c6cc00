#include "platform/profile.h"
#include "settings/password_form.h"
#include "settings/settings_io.h"
#include "settings/settings_table.h"

namespace settings {

namespace {

int ReadInt(const SettingsRow& row) {
  return static_cast<int>(
      platform::GetPrivateProfileInt(row.section, row.key, row.defaultValue, kSettingsFile));
}

std::string ReadText(const SettingsRow& row, std::size_t size) {
  return platform::GetPrivateProfileString(row.section, row.key, "", size, kSettingsFile);
}

}  // namespace

void LoadSettings(MainSettings& s) {
  s.m_strUnreadPassword.clear();
  s.m_strPasswordProblem.clear();
  for (const SettingsRow& row : kSettingsRows) {
    if (auto* global = std::get_if<int*>(&row.field)) {
      **global = ReadInt(row);
    } else if (auto* member = std::get_if<int MainSettings::*>(&row.field)) {
      s.**member = ReadInt(row);
    } else {
      std::string& text = s.*std::get<std::string MainSettings::*>(row.field);
      if (row.kind != Kind::Password) {
        text = ReadText(row, kTextBuffer);
        continue;
      }
      const std::string stored = ReadText(row, kPasswordBuffer);
      text = PasswordFromStored(stored, &s.m_strPasswordProblem);
      if (!s.m_strPasswordProblem.empty()) s.m_strUnreadPassword = stored;
    }
  }
}

}  // namespace settings
