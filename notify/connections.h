// The program's two connections as the window uses them: the sockets
// service's start and end, the window that receives their messages, the own
// name's lookup and the addresses it found, and the routing of their messages
// (lookup completions, socket events) to the own-name lookup or the run.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {
class Window;
}
class TransferRun;

// The sockets service, started by the main window's constructor; its
// description names the implementation (the version dialog, %SOCKS_VER%).
void StartSockets();
void StopSockets();
std::string SocketsDescription();

// The window that receives both connections' messages.
void SetConnectionOwner(platform::Window* owner);

// Starts looking up the machine's own name (a newer lookup replaces one still
// pending); the addresses it found, in adapter order, once it has completed.
void LookupOwnName(const std::string& name);
std::vector<std::string> OwnAddresses();

// What a message of the connections was.
enum class ConnectionMessage {
  None,             // not one of theirs
  OwnNameResolved,  // the own name's lookup completed: OwnAddresses holds its result
  Handled,          // a server lookup or a socket event, handed to the run
};
ConnectionMessage RouteConnectionMessage(TransferRun& run, UINT message, WPARAM wParam, LPARAM lParam);
