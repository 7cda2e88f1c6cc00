// The main window's own messages and timers.
#pragma once

#include "platform/types.h"

constexpr UINT WM_TRAY_NOTIFY = 0x520;    // notification-area icon callback
constexpr UINT WM_SOCKET_EVENT = 0x521;   // socket event of the server connection
constexpr UINT WM_HOST_RESOLVED = 0x522;  // completion of an asynchronous host-name lookup
constexpr UINT WM_START_HIDDEN = 0x523;   // hide the main window right after start-up

constexpr UINT TIMER_MINUTE = 1;            // the minute tick, 60000 ms
constexpr UINT TIMER_TRANSFER_TIMEOUT = 2;  // time-out of the running session
constexpr UINT TIMER_TRAY_RESULT = 3;       // end of the result icon, 180000 ms

constexpr UINT kMinuteTickMs = 60000;
constexpr UINT kTrayResultMs = 180000;

// Popup-menu command ids.
constexpr UINT ID_MENU_EXIT = 32773;
constexpr UINT ID_MENU_COPY_IP = 32775;
constexpr UINT ID_MENU_TRANSFER = 32776;
constexpr UINT ID_MENU_DIAL = 32777;
constexpr UINT ID_MENU_HANGUP = 32778;
constexpr UINT ID_MENU_VERSION = 32779;
constexpr UINT ID_MENU_CANCEL = 32780;
constexpr UINT ID_MENU_HELP = 9;

// Socket events (low word of WM_SOCKET_EVENT's lParam).
constexpr UINT FD_READ = 0x01;
constexpr UINT FD_WRITE = 0x02;
constexpr UINT FD_CONNECT = 0x10;
