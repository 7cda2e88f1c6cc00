// Where the settings live: the directory the program works in (the settings
// file, the recipient list and the templates are named relative to it).
#pragma once

#include <optional>
#include <string>

namespace platform {

// The desktop's place for them: $XDG_CONFIG_HOME/tavek, or ~/.config/tavek when
// the variable is unset or not an absolute path.
std::string DesktopSettingsDirectory();

// Creates dir (and missing parents) when it does not exist, dir itself with mode
// 0700; false with the reason (UTF-8) in error.
bool MakePrivateDirectory(const std::string& dir, std::string* error);

// Makes dir the current directory; false with the reason (UTF-8) when it is
// missing, not a directory, or not readable and writable by the user.
bool EnterDirectory(const std::string& dir, std::string* error);

// Why the file (native name) exists but cannot be read as a file (UTF-8): not
// permitted, or a directory, a FIFO, a device; nullopt when it can be read or
// does not exist.
std::optional<std::string> UnreadableReason(const std::string& path);

}  // namespace platform
