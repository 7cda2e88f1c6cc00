// The global that the settings file holds besides the window's settings
// (loaded at start, never saved).
#pragma once

extern int g_nTimeoutSec;        // "Timeout": transfer time-out in seconds (read only)
constexpr int kDefaultTimeoutSec = 60;  // "Timeout" when the file has none
