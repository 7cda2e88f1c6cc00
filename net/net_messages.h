// The window messages that the connection class posts to its owner window.
#pragma once

#include "platform/types.h"

constexpr UINT WM_SOCKET_EVENT = 0x521;   // socket event of the server connection
constexpr UINT WM_HOST_RESOLVED = 0x522;  // completion of an asynchronous host-name lookup
