// The sockets service's start-up record, filled when the service starts (the
// main window's constructor, the command line's run).
#pragma once

#include "platform/sockets.h"

extern WSADATA g_WsaData;

// Starts the sockets service into g_WsaData; 0 when it started.
int StartSocketsService();
