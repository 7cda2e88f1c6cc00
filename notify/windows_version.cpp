#include "notify/windows_version.h"

namespace {

std::string NtPart(const WindowsVersion& v) {
  if (v.dwMajorVersion == 5) return v.dwMinorVersion == 0 ? "2000" : "";
  return "NT" + std::to_string(v.dwMajorVersion) + "." + std::to_string(v.dwMinorVersion) + "." +
         std::to_string(v.dwBuildNumber);
}

// Windows 95 and its successors keep the build in the low 16 bits.
std::string NonNtPart(const WindowsVersion& v) {
  const std::uint32_t build = v.dwBuildNumber & 0xFFFF;
  if (v.dwMajorVersion != 4) {
    return std::to_string(v.dwMajorVersion) + "." + std::to_string(v.dwMinorVersion) + "." + std::to_string(build);
  }
  if (v.dwMinorVersion == 0) return "95";
  if (v.dwMinorVersion == 10 && build == 1998) return "98";
  if (v.dwMinorVersion == 10 && build == 2222) return "98 Second Edition";
  return "";
}

}  // namespace

std::string GetWindowsVersionText(const WindowsVersion& v) {
  return "Microsoft Windows " + (v.dwPlatformId == VER_PLATFORM_WIN32_NT ? NtPart(v) : NonNtPart(v));
}
