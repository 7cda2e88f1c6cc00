// The machine's own IPv4 addresses: those of its active adapters (up and running,
// not loopback), in the order the system lists its adapters. Tests replace the
// source of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Addresses in network byte order; nullopt when the system's list cannot be read.
using AdapterAddresses = std::optional<std::vector<std::uint32_t>>;
using AdapterSource = std::function<AdapterAddresses()>;

// The addresses from the current source (the system's own unless replaced).
// Safe to call from any thread.
AdapterAddresses GetAdapterAddresses();

// The system's own list (getifaddrs).
AdapterAddresses SystemAdapterAddresses();

// Replaces the source; an empty function restores the system's list. Returns the
// source that was in place.
AdapterSource SetAdapterSource(AdapterSource source);

}  // namespace platform
