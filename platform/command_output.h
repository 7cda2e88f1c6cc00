// A command line whose output the program takes (an access-token helper):
// run through /bin/sh -c, without a terminal, its first line of output kept.
#pragma once

#include <string>

namespace platform {

struct CommandOutput {
  bool started = false;    // false: no process could be started (error says why)
  bool timedOut = false;   // it was still running at the time-out and was killed
  int exitStatus = -1;     // its exit status; 128 + the signal when a signal ended it
  std::string firstLine;   // the first line of its standard output, without its line end
  std::string firstError;  // the first line of its standard error
  std::string error;       // why it could not be started, in English
};

// Runs line with /bin/sh -c in a session of its own (no controlling terminal),
// standard input from /dev/null, and waits at most timeoutMs for its end; at
// the time-out its process group is killed. Blocks: call it on a worker thread.
CommandOutput RunCommandLine(const std::string& line, unsigned timeoutMs);

}  // namespace platform
