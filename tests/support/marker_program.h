// A small program that records how it was started, for tests that launch real
// processes (tests/support/marker_program.sh, run by /bin/sh through its #! line).
#pragma once

#include <string>
#include <vector>

namespace tests {

// Installs a copy of the program at path (a native path), executable.
void InstallMarkerProgram(const std::string& path);

struct MarkerRun {
  int pid = 0;
  std::string cwd;                // the physical working directory
  std::vector<std::string> args;  // the arguments as the program received them
};

// The runs of the program installed at path recorded so far, in order.
std::vector<MarkerRun> MarkerRuns(const std::string& path);

// Processes events until the program at path has run at least count times
// (up to 10 s); returns whether it has.
bool WaitForMarkerRuns(const std::string& path, std::size_t count);

// PATH with dir in front of it for the lifetime of the object.
class PathPrefix {
 public:
  explicit PathPrefix(const std::string& dir);
  ~PathPrefix();
  PathPrefix(const PathPrefix&) = delete;
  PathPrefix& operator=(const PathPrefix&) = delete;

 private:
  std::string saved_;
};

}  // namespace tests
