// Opening a web page in the desktop's browser: the command of $BROWSER where
// it is set (the first of its ":"-separated entries, split into words as a
// shell would, "%s" standing for the URL, else the URL as its last argument),
// otherwise xdg-open. Returns at once.
#pragma once

#include <string>

namespace platform {

// False when no browser could be started (error says why, in English).
bool OpenInBrowser(const std::string& url, std::string* error = nullptr);

}  // namespace platform
