/*
 * Starts a program, or opens something else through xdg-open, without waiting for it to end.
 * ShellExecute decides which: an executable file is run with the split parameters, while other
 * targets go to xdg-open and the parameters are not used. Both ways end in Spawn, which starts the
 * child in a session of its own and passes its pid to Reap so that no zombie stays behind. True
 * means the start worked and says nothing about how the program ended.
 */
#include "platform/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/system/shell_words.h"
#include "platform/text.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // Folders usually have the execute permission too, so the regular-file test is needed besides
  // access.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable file called name in a folder of PATH; empty when none.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string_view dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(start, end - start);
    // "/usr/bin::/bin" gives "/usr/bin", an empty entry and "/bin". A shell takes the empty one as
    // the current directory; here it is skipped.
    if (!dir.empty()) {
      const std::string candidate = std::string(dir) + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

// The child changes directory before the exec, so a relative program path would be looked up in
// the wrong place.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return files::GetCurrentDirectoryNative() + "/" + path;
}

// Waits for the process on a thread of its own, so that its end is collected.
void Reap(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the process is collected when the program ends.
  }
}

bool Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& dir) {
  // argv only points into program and args, which must stay unchanged until posix_spawn returns.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (::posix_spawn_file_actions_init(&actions) != 0) return false;
  if (::posix_spawnattr_init(&attr) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  bool ready = true;
  if (!dir.empty()) ready = ::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()) == 0;
  // Leaves the child only descriptors 0 to 2, whatever this process has open.
  ready = ready && ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals are inherited through an exec; the child starts with none of
  // either.
  ready = ready && ::posix_spawnattr_setsigmask(&attr, &none) == 0 && ::posix_spawnattr_setsigdefault(&attr, &all) == 0;
  ready = ready &&
          ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

  pid_t pid = -1;
  // posix_spawn reports a failed change of directory or exec as its result.
  const bool started = ready && ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ) == 0;
  ::posix_spawnattr_destroy(&attr);
  ::posix_spawn_file_actions_destroy(&actions);
  if (started) Reap(pid);
  return started;
}

}  // namespace

bool ShellExecute(std::string_view file, std::string_view parameters, std::string_view directory,
                  [[maybe_unused]] UINT showCmd) {
  const std::string target = files::NativePath(file);
  if (target.empty()) return false;
  const std::string dir = directory.empty() ? std::string() : files::NativePath(directory);
  if (!dir.empty() && !IsDirectory(dir)) return false;

  std::string program = target;
  // A bare name that exists in the current directory is taken before PATH is searched; a name with
  // a slash is never searched for.
  if (target.find('/') == std::string::npos && !Exists(target)) {
    const std::string onPath = FindOnPath(target);
    if (!onPath.empty()) program = onPath;
  }
  if (IsExecutableFile(program)) {
    const std::optional<std::vector<std::string>> args = SplitShellWords(text::ToUtf8(parameters));
    if (!args) return false;
    return Spawn(Absolute(program), *args, dir);
  }

  const std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return false;
  // An existing file is made absolute because xdg-open may start in dir; other text, such as a web
  // address, is passed on as it is.
  return Spawn(opener, {Exists(target) ? Absolute(target) : target}, dir);
}

}  // namespace platform
