// The desktop's autostart entry: $XDG_CONFIG_HOME/autostart/tavek.desktop
// (~/.config/autostart when XDG_CONFIG_HOME is unset or not an absolute path),
// which the session starts at login. The file's presence is the setting: it is
// kept nowhere else.
#pragma once

#include <string>

namespace platform::autostart {

// The native path of the entry; empty when there is no home directory.
std::string EntryPath();

// True when something is at the entry's path (a file the user wrote there too).
bool IsEnabled();

// Writes the program's entry, creating the directories that are missing; the
// file is replaced atomically (a temporary file beside it, then a rename). On
// failure nothing is left behind and error holds the reason (CP932).
bool Enable(std::string* error = nullptr);

// Removes the entry; a missing one is no failure. On failure error holds the
// reason (CP932).
bool Disable(std::string* error = nullptr);

// The text Enable writes.
std::string EntryText();

}  // namespace platform::autostart
