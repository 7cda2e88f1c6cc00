// Registered window messages: a message number for a name, the same for every
// caller that registers the same name during the process's life, so that a
// service and the window it notifies agree on it.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// The number for name, from 0xC000 upward (above every fixed message number);
// names compare without regard to ASCII letter case. 0 for an empty name or when
// the range is used up.
UINT RegisterWindowMessage(std::string_view name);

}  // namespace platform
