// Help: the program's own HTML manual, opened with the desktop's browser.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Where the manual (in the language in use) of an executable in exeDir (a native path) is looked for,
// in this order: beside it (the build tree), then in the installation's share
// directory.
std::vector<std::string> ManualCandidates(const std::string& exeDir);

// The manual's file name in the language in use: tavek.html (Japanese),
// tavek.en.html (English).
std::string ManualName();

// Opens the first candidate that exists with the desktop's browser (xdg-open),
// returning at once; should the browser fail to start, a message box names the
// manual's place. When no candidate exists, a message box says so and names the
// places looked at; false then.
bool OpenHelp(const std::string& exeDir);

// The same for the running executable.
void OpenHelp();

}  // namespace platform
