// Connection handles: one per profile UUID for the process's life, so that the
// handle of a dial and the handle found among the active connections agree.
#pragma once

#include <optional>
#include <string>

#include "platform/remote_access.h"

namespace platform::remote_access {

// The profile's handle, made on first use; never 0.
HRASCONN HandleFor(const std::string& uuid);

// The profile behind a handle; nullopt for 0 or a handle never handed out.
std::optional<std::string> UuidOf(HRASCONN handle);

}  // namespace platform::remote_access
