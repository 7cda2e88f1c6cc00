#include "platform/browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/system/shell_words.h"

extern char** environ;

namespace platform {

bool OpenInBrowser(const std::string& url, std::string* error) {
  std::vector<std::string> words;
  const char* browser = std::getenv("BROWSER");
  if (browser != nullptr && *browser != '\0') {
    std::string first(browser);
    first = first.substr(0, first.find(':'));
    if (auto split = SplitShellWords(first)) words = std::move(*split);
  }
  if (words.empty()) {
    words = {"xdg-open", url};
  } else {
    bool placed = false;
    for (std::string& w : words) {
      if (const std::size_t at = w.find("%s"); at != std::string::npos) {
        w.replace(at, 2, url);
        placed = true;
      }
    }
    if (!placed) words.push_back(url);
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (failed != 0) {
    if (error != nullptr) *error = std::string(argv[0]) + " could not be started: " + std::strerror(failed);
    return false;
  }
  // No zombie stays behind.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform
