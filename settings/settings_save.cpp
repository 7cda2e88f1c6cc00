#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "settings/password_form.h"
#include "settings/settings_io.h"
#include "settings/settings_table.h"

namespace settings {

bool WriteSettings(const MainSettings& s) {
  std::vector<platform::ProfileEntry> entries;
  for (const SettingsRow& row : kSettingsRows) {
    if (row.save == Save::Never) continue;
    std::string value;
    if (auto* global = std::get_if<int*>(&row.field)) {
      value = std::to_string(**global);
    } else if (auto* member = std::get_if<int MainSettings::*>(&row.field)) {
      value = std::to_string(s.**member);
    } else if (auto* side = std::get_if<int RECT::*>(&row.field)) {
      value = std::to_string(s.m_rcMain.**side);
    } else {
      const auto textMember = std::get<std::string MainSettings::*>(row.field);
      const std::string& text = s.*textMember;
      if (row.kind == Kind::Password) {
        // A stored password that could not be read stays as it is until a new
        // one is typed: writing the empty field would destroy it.
        const std::string& unread = s.*UnreadPasswordOf(textMember).stored;
        if (text.empty() && !unread.empty()) {
          value = unread;
        } else if (std::optional<std::string> stored = StoredFromPassword(text)) {
          value = std::move(*stored);
        } else {
          std::fprintf(stderr, "tavek: the password of \"%s\" could not be protected; the stored one is kept\n",
                       row.key);
          continue;
        }
      } else {
        value = text;
      }
    }
    entries.push_back({row.section, row.key, std::move(value)});
  }
  // One replace of the whole file: a save that is cut short leaves the old file.
  if (!platform::WritePrivateProfileStrings(entries, kSettingsFile)) {
    std::fprintf(stderr, "tavek: the settings could not be written to TAVEK.INI\n");
    return false;
  }
  return true;
}

}  // namespace settings
