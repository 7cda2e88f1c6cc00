// The one-shot transfer of the command line: handed to the resident instance
// of the settings directory when one runs, run here without any window
// otherwise. Returns the exit status (notify/run/console_host.h).
#pragma once

#include <string>

// kind: 1 start notification, 2 end notification. address: the own address to
// publish; empty to look it up as the main window does. directory: the
// settings directory (the current directory, absolute).
int RunTransferFromCommandLine(int kind, const std::string& address, const std::string& directory);
