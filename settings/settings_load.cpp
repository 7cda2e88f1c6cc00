#include "platform/profile.h"
#include "settings/password_form.h"
#include "settings/settings_io.h"
#include "settings/settings_table.h"

namespace settings {

namespace {

int ReadInt(const SettingsRow& row) {
  const int value = static_cast<int>(
      platform::GetPrivateProfileInt(row.section, row.key, row.defaultValue, kSettingsFile));
  if (row.choices > 0 && (value < 0 || value >= row.choices)) return 0;
  return value;
}

std::string ReadText(const SettingsRow& row, std::size_t size) {
  return platform::GetPrivateProfileString(row.section, row.key, row.textDefault, size, kSettingsFile);
}

}  // namespace

void LoadSettings(MainSettings& s) {
  // The file is read once for all the keys.
  const platform::ProfileReadScope oneRead;
  for (const UnreadPassword& u : kUnreadPasswords) {
    (s.*u.stored).clear();
    (s.*u.problem).clear();
  }
  for (const SettingsRow& row : kSettingsRows) {
    if (auto* global = std::get_if<int*>(&row.field)) {
      **global = ReadInt(row);
    } else if (auto* member = std::get_if<int MainSettings::*>(&row.field)) {
      s.**member = ReadInt(row);
    } else if (auto* side = std::get_if<int RECT::*>(&row.field)) {
      s.m_rcMain.**side = ReadInt(row);
    } else {
      const auto textMember = std::get<std::string MainSettings::*>(row.field);
      std::string& text = s.*textMember;
      if (row.kind != Kind::Password) {
        text = ReadText(row, kTextBuffer);
        continue;
      }
      const UnreadPassword& unread = UnreadPasswordOf(textMember);
      const std::string stored = ReadText(row, kPasswordBuffer);
      text = PasswordFromStored(stored, &(s.*unread.problem));
      if (!(s.*unread.problem).empty()) s.*unread.stored = stored;
    }
  }
}

}  // namespace settings
