#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/profile.h"
#include "settings/password_form.h"
#include "settings/settings_io.h"
#include "settings/settings_table.h"

namespace settings {

void WriteSettings(const MainSettings& s) {
  bool failed = false;
  for (const SettingsRow& row : kSettingsRows) {
    if (row.save == Save::Never) continue;
    std::string value;
    if (auto* global = std::get_if<int*>(&row.field)) {
      value = std::to_string(**global);
    } else if (auto* member = std::get_if<int MainSettings::*>(&row.field)) {
      value = std::to_string(s.**member);
    } else {
      const std::string& text = s.*std::get<std::string MainSettings::*>(row.field);
      if (row.kind == Kind::Password) {
        std::optional<std::string> stored = StoredFromPassword(text);
        if (!stored) {
          std::fprintf(stderr, "tavek: the password could not be protected; the stored one is kept\n");
          continue;
        }
        value = std::move(*stored);
      } else {
        value = text;
      }
    }
    if (!platform::WritePrivateProfileString(row.section, row.key, value, kSettingsFile)) failed = true;
  }
  // One line for the lot: a file that cannot be written fails every key alike.
  if (failed) std::fprintf(stderr, "tavek: the settings could not be written to TAVEK.INI\n");
}

}  // namespace settings
