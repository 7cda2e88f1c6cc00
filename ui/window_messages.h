// The main window's own messages and timers (the server connection's messages
// are the connection's: net/net_messages.h).
#pragma once

#include "platform/types.h"

constexpr UINT WM_TRAY_NOTIFY = 0x520;   // notification-area icon callback
constexpr UINT WM_START_HIDDEN = 0x523;  // hide the main window right after start-up
// Posted by the start sequence when a stored password could not be read, so that
// the message box comes once the window is up.
constexpr UINT WM_PASSWORD_UNREAD = 0x524;
// Posted by the kernel's address watch when addresses were added or removed.
constexpr UINT WM_ADDRESS_CHANGED = 0x530;
// Posted at the end of every run (wParam: the kind, lParam: 1 for success), so
// that the address-change watch acts once the run's last steps have returned.
constexpr UINT WM_ADDRESS_RUN_ENDED = 0x531;

constexpr UINT TIMER_MINUTE = 1;            // the minute tick, just after each minute of the clock
constexpr UINT TIMER_TRANSFER_TIMEOUT = 2;  // time-out of the running session
constexpr UINT TIMER_TRAY_RESULT = 3;       // end of the result icon, 180000 ms
constexpr UINT TIMER_LOG_FLUSH = 4;         // the log's waiting lines into the edit
constexpr UINT TIMER_ADDRESS_DUE = 10;      // a changed address's settle time or next try
constexpr UINT TIMER_ADDRESS_INTERVAL = 11; // the check of an address that nothing announces

constexpr UINT kLogFlushMs = 50;

constexpr UINT kTrayResultMs = 180000;
