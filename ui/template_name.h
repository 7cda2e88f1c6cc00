// The name a template field stores for a chosen file.
#pragma once

#include <string>

// path relative to dir when it lies inside it (dir and path absolute, CP932),
// otherwise path as it is.
std::string NameInSettingsDirectory(const std::string& dir, const std::string& path);
