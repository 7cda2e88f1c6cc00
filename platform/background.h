// Work that would block the window (a router's discovery, a request that may
// wait seconds for its answer) runs on a worker thread of its own; its end is
// handed to the GUI thread.
#pragma once

#include <functional>

namespace platform {

// Runs work on a new worker thread, then done on the GUI thread (in the order
// of the other posted events). Call it on the GUI thread; done is dropped when
// the application has gone meanwhile. False when no thread could be started
// (nothing runs then).
bool RunInBackground(std::function<void()> work, std::function<void()> done);

}  // namespace platform
