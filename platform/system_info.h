// Facts about the running system for the template values: its name and release,
// and its physical memory.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The kernel's name and release as uname gives them, e.g. "Linux 6.1.0-18-amd64";
// empty when uname fails.
std::string GetSystemVersionText();

// The total physical memory in bytes; 0 when the system does not say.
std::uint64_t GetTotalMemoryBytes();

}  // namespace platform
