// The blocking waits of the sockets service: a nested event loop that runs until
// a descriptor is ready, keeps dispatching the GUI thread's messages meanwhile,
// and ends early when the call is cancelled (WSACancelBlockingCall) or its
// socket is closed. One wait at a time, as the original service allows.
#pragma once

#include "platform/sockets.h"

namespace platform::blocking {

enum class WaitResult {
  Ready,      // the descriptor is ready
  Cancelled,  // WSACancelBlockingCall, or the socket was closed
  Busy,       // another blocking call is already waiting
};

enum class Readiness { Readable, Writable };

// Waits until fd (the descriptor of socket s) is ready; returns at once when it
// already is.
WaitResult WaitFor(SOCKET s, int fd, Readiness readiness);

// Ends a wait on s as cancelled, before its descriptor is closed.
void EndWaitOn(SOCKET s);

}  // namespace platform::blocking
