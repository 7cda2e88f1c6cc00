// The program's connections as the window uses them: the sockets service's
// start and end, the own name's lookup, the window that receives its
// completion, and the addresses it found. (The server connection's messages
// go to the transfer run's own window.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {
class Window;
}

// The sockets service, started by the main window's constructor; its
// description names the implementation (the version dialog, %SOCKS_VER%).
void StartSockets();
void StopSockets();
std::string SocketsDescription();

// The window that receives the own name's lookup.
void SetConnectionOwner(platform::Window* owner);

extern std::uint32_t g_hLookupLocal;  // the pending lookup of the machine's own name

// Starts looking up the machine's own name (a newer lookup replaces one still
// pending); the addresses it found, in adapter order, once it has completed.
void LookupOwnName(const std::string& name);
std::vector<std::string> OwnAddresses();

// Whether a message that reached that window is the completion of the own
// name's lookup (OwnAddresses then holds its result).
bool IsOwnNameResolved(UINT message, WPARAM wParam);
