// Unpredictable bytes from the system's cryptographic random source.
#pragma once

#include <cstddef>

namespace platform {

// Fills buf with size random bytes (the kernel's getrandom). Never fails:
// the source blocks until the system's entropy pool is ready.
void RandomBytes(void* buf, std::size_t size);

}  // namespace platform
