// tavek --sign-in: the mail's OAuth 2.0 sign-in without any window. With a
// device endpoint it prints where to go and the code to enter and polls the
// token endpoint; without one it prints the authorization URL and waits for
// the browser's redirect to the loopback listener. The refresh token is
// stored in the settings file.
#pragma once

#include <string>

// Exit status of --sign-in.
enum SignInExit : int {
  SIGN_IN_DONE = 0,
  SIGN_IN_FAILED = 1,
};

// directory: the settings directory (the current directory). Returns the exit
// status (SignInExit, or EXIT_BUSY / EXIT_SETTINGS of notify/run/console_host.h).
int SignInFromCommandLine(const std::string& directory);
