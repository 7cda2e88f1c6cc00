// Globals that the settings file holds (loaded at start, saved by SaveSettings).
#pragma once

#include "platform/types.h"

extern int g_nAdapterNo;         // "Adapter NO": position of the chosen address
extern int g_nDialupAdapterNo;   // "Dialup Adapter NO": position of the chosen phonebook entry
extern int g_nMaxAdapterNo;      // "Max Adapter NO": highest address position seen
extern int g_nTimeoutSec;        // "Timeout": transfer time-out in seconds (read only)
constexpr int kDefaultTimeoutSec = 60;  // "Timeout" when the file has none
extern int g_bSettingsShown;     // "Setting": 1 expanded layout, 0 compact
extern RECT g_rcMain;            // "X1", "Y1", "X2", "Y2": remembered outer rectangle
