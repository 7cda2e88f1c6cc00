// The registered programs' sections of the settings file: "Application1" to
// "Application10", each with the keys below, every value text read with the
// usual 200-byte buffer.
#pragma once

#include <string>
#include <string_view>

namespace schedule {

inline constexpr int kMaxPrograms = 10;

inline constexpr const char* kKeyName = "Name";
inline constexpr const char* kKeyFile = "File";
inline constexpr const char* kKeyHour = "Hour";
inline constexpr const char* kKeyMinute = "Minute";
inline constexpr const char* kKeyParam = "Param";
inline constexpr const char* kKeyDir = "Dir";
inline constexpr const char* kKeyWindow = "Window";

// "Application" followed by n in decimal.
std::string ProgramSection(int n);

// The key's value in section n (empty when missing), at most 199 bytes.
std::string ReadProgramKey(int n, const char* key);

// Writes key=value into section n.
void WriteProgramKey(int n, const char* key, std::string_view value);

}  // namespace schedule
