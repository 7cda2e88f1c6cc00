#include "support/marker_program.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "support/modal.h"
#include "support/temp_dir.h"

namespace tests {

void InstallMarkerProgram(const std::string& path) {
  WriteFile(path, ReadFile(std::string(TAVEK_SOURCE_DIR) + "/tests/support/marker_program.sh"));
  ::chmod(path.c_str(), 0755);
}

std::vector<MarkerRun> MarkerRuns(const std::string& path) {
  std::vector<MarkerRun> runs;
  std::istringstream lines(ReadFile(path + ".runs"));
  std::string line;
  while (std::getline(lines, line)) {
    MarkerRun run;
    std::size_t start = 0;
    for (int field = 0;; ++field) {
      const std::size_t bar = line.find('|', start);
      const std::string part = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (field == 0) {
        run.pid = std::atoi(part.c_str());
      } else if (field == 1) {
        run.cwd = part;
      } else if (part.size() >= 2) {
        run.args.push_back(part.substr(1, part.size() - 2));
      }
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

bool WaitForMarkerRuns(const std::string& path, std::size_t count) {
  return WaitFor([&] { return MarkerRuns(path).size() >= count; }, 10000);
}

PathPrefix::PathPrefix(const std::string& dir) {
  const char* path = std::getenv("PATH");
  saved_ = path ? path : "";
  ::setenv("PATH", (dir + ":" + saved_).c_str(), 1);
}

PathPrefix::~PathPrefix() { ::setenv("PATH", saved_.c_str(), 1); }

}  // namespace tests
