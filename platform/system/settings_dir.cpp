/*
 * Names, creates and enters the settings directory, and tells why a file cannot be read.
 * MakePrivateDirectory comes before EnterDirectory: the first accepts whatever already exists at
 * the path, the second checks it. Entering changes the working directory of the whole process, so
 * relative paths used afterwards start there.
 */
#include "platform/settings_dir.h"

#include "platform/system/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string DesktopSettingsDirectory() {
  const std::string base = posix_io::ConfigHome();
  return base.empty() ? std::string() : base + "/tavek";
}

bool MakePrivateDirectory(const std::string& dir, std::string* error) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return true;  // EnterDirectory judges what is there
  std::string failed;
  if (const int err = posix_io::MakeDirectories(dir, &failed); err != 0) {
    *error = failed + ": " + std::strerror(err);
    return false;
  }
  return true;
}

bool EnterDirectory(const std::string& dir, std::string* error) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    *error = dir + ": " + std::strerror(errno);
    return false;
  }
  // stat succeeded, so errno says nothing here and the reason is named directly.
  if (!S_ISDIR(st.st_mode)) {
    *error = dir + ": " + std::strerror(ENOTDIR);
    return false;
  }
  // The settings are written back: a directory that cannot be written is as
  // unusable as one that cannot be read.
  if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0 || ::chdir(dir.c_str()) != 0) {
    *error = dir + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<std::string> UnreadableReason(const std::string& path) {
  bool notRegular = false;
  const int fd = posix_io::OpenRegular(path, O_RDONLY, 0, &notRegular);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  // Tested before errno, which need not describe this case.
  if (notRegular) return path + ": not a regular file";
  // A file that does not exist is no obstacle and gives the same answer as a readable one.
  if (errno == ENOENT) return std::nullopt;
  return path + ": " + std::strerror(errno);
}

}  // namespace platform
