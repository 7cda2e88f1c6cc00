// The main window's placement record, through which the program resizes, shows
// and hides the main window; its show command is SW_HIDE exactly while the
// program has hidden the window.
#pragma once

#include "platform/types.h"

extern WINDOWPLACEMENT g_wpMain;

constexpr int kExpandedHeight = 523;  // outer height with the settings area
constexpr int kCompactHeight = 121;   // outer height of the top area alone
constexpr int kLayoutStep = 6;        // pixels per step of the animation
constexpr int kLayoutTravel = kExpandedHeight - kCompactHeight;  // 402: 67 steps of 6
