// The sockets service's start-up record, filled by the main window's constructor.
#pragma once

#include "platform/sockets.h"

extern WSADATA g_WsaData;
