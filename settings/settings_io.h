// Loading and writing the main window's settings.
#pragma once

#include "settings/main_settings.h"

namespace settings {

// Reads every key of "Others Option", "Position etc", "FTP Option" and
// "Mail Option" into the members and the globals of settings/globals.h. A key
// that holds a choice ("Mail Security", "Mail Auth") reads as 0 outside it.
void LoadSettings(MainSettings& s);

// Writes the main window's keys in their fixed order (the file-writing part of
// SaveSettings; the caller has read the controls and refreshed m_rcMain).
// False when the file could not be written (it is then as it was before).
bool WriteSettings(const MainSettings& s);

// Whether the settings file exists in the current directory.
bool SettingsFileExists();

// The values that a settings file made by the program itself, where none
// existed, starts with instead of the old defaults: passive mode, which is
// what works for a new user behind a router or a carrier's NAT; the texts in
// the locale's language.
void ApplyNewFileDefaults(MainSettings& s);

}  // namespace settings
