// The application name: the executable's file name without directory and
// extension (it tells one installed copy from another); and the title.
#pragma once

#include <string>

namespace platform {

std::string ApplicationName();

// The program's title, which its main window and message boxes show: "TAVEK",
// whatever the executable is called.
std::string ApplicationTitle();

}  // namespace platform
