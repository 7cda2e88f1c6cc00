// The version text of a Windows system, from the fields of its version record.
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

struct WindowsVersion {
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
};

// "Microsoft Windows " followed by the part the fields select ("2000", "NT4.0.1381",
// "95", "98", "98 Second Edition", "4.90.3000", or nothing).
std::string GetWindowsVersionText(const WindowsVersion& v);
