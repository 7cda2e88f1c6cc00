#include "schedule/program_sections.h"

#include "platform/profile.h"
#include "settings/keys.h"

namespace schedule {

std::string ProgramSection(int n) { return "Application" + std::to_string(n); }

std::string ReadProgramKey(int n, const char* key) {
  return platform::GetPrivateProfileString(ProgramSection(n), key, "", settings::kTextBuffer,
                                           settings::kSettingsFile);
}

void WriteProgramKey(int n, const char* key, std::string_view value) {
  platform::WritePrivateProfileString(ProgramSection(n), key, value, settings::kSettingsFile);
}

}  // namespace schedule
