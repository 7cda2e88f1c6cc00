// Acting inside a blocking socket call's wait, from a test.
#pragma once

#include <functional>

namespace tests {

// Runs action as soon as a blocking socket call waits (polled every 10 ms, up
// to 30 s; a test failure when none does). The wait runs inside the step that
// started it, so a test acts during it from here, not after its own call.
void WhenBlocking(std::function<void()> action);

}  // namespace tests
