// The application name: the executable's file name without directory and extension.
#pragma once

#include <string>

namespace platform {

std::string ApplicationName();

}  // namespace platform
