#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/system/posix_io.h"
#include "platform/system/profile_parse.h"

namespace platform {
namespace {

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<bool()>& BeforeRenameHook() {
  static std::function<bool()> hook;
  return hook;
}

bool RunBeforeRenameHook() {
  std::function<bool()> hook;
  {
    std::lock_guard lock(HookMutex());
    hook = BeforeRenameHook();
  }
  return !hook || hook();
}

struct Profile {
  std::string text;                   // "" for a missing file
  std::optional<struct stat> status;  // nullopt for a missing file
};

// The file as it is now; nullopt when it exists but cannot be read.
std::optional<Profile> ReadProfile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Profile{};
    return std::nullopt;
  }
  Profile profile;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0 && posix_io::ReadAll(fd, profile.text);
  ::close(fd);
  if (!ok) return std::nullopt;
  profile.status = st;
  return profile;
}

std::string ReadValue(std::string_view section, std::string_view key, std::string_view fileName,
                      bool* found) {
  const auto profile = ReadProfile(files::NativePath(fileName));
  const auto value = profile ? profile_parse::FindValue(profile->text, section, key) : std::nullopt;
  *found = value.has_value();
  return value ? std::string(profile_parse::Unquote(*value)) : std::string();
}

// The mode a newly created file gets: 0644 less the umask. The umask is read
// from /proc, since umask() can only be read by changing it, which would race
// with other threads creating files.
mode_t NewFileMode() {
  mode_t mask = 022;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
      break;
    }
  }
  return 0644 & ~mask;
}

// Flushes the directory entry of a rename to disk. A file system that cannot
// sync a directory still has the new file in place, so this cannot fail the write.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Replaces the file at path with text: a temporary file in the same directory
// gets the bytes, is flushed, and is renamed over path. On any failure the
// temporary file goes and path is untouched.
bool ReplaceFile(const std::string& path, std::string_view text, const struct stat* old) {
  const std::size_t slash = path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = dir + "/." + base + ".XXXXXX";
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const auto fail = [&] {
    if (fd >= 0) ::close(fd);
    ::unlink(tempName.data());
    return false;
  };

  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : NewFileMode();
  if (!posix_io::WriteAll(fd, text) || ::fchmod(fd, mode) != 0) return fail();
  if (::fsync(fd) != 0) return fail();
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail();
  if (!RunBeforeRenameHook()) return fail();
  if (::rename(tempName.data(), path.c_str()) != 0) return fail();
  SyncDirectory(dir);
  return true;
}

// One write at a time, so two threads setting keys in the same file do not
// lose either change.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t size,
                                    std::string_view fileName) {
  bool found = false;
  std::string value = ReadValue(section, key, fileName, &found);
  if (!found) {
    while (!defaultValue.empty() && (defaultValue.back() == ' ' || defaultValue.back() == '\t')) {
      defaultValue.remove_suffix(1);
    }
    value = defaultValue;
  }
  value.resize(std::min(value.size(), size == 0 ? 0 : size - 1));
  return value;
}

unsigned int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                                  std::string_view fileName) {
  bool found = false;
  const std::string value = ReadValue(section, key, fileName, &found);
  const auto number = found ? profile_parse::ParseUnsigned(value) : std::nullopt;
  return number ? *number : static_cast<unsigned int>(defaultValue);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName) {
  std::string path = files::NativePath(fileName);
  if (path.empty()) return false;
  // Write through a symbolic link to the file it names, rather than replace the link.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* target = ::realpath(path.c_str(), nullptr)) {
      path = target;
      std::free(target);
    }
  }

  std::lock_guard lock(WriteMutex());
  const auto profile = ReadProfile(path);
  if (!profile) return false;
  const struct stat* old = profile->status ? &*profile->status : nullptr;
  if (old != nullptr) {
    if (!S_ISREG(old->st_mode)) return false;
    // A file without its owner's write bit is read-only, to root as well.
    if ((old->st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0) return false;
  }
  return ReplaceFile(path, profile_parse::WithValue(profile->text, section, key, value), old);
}

namespace profile_test {
void SetBeforeRenameHook(std::function<bool()> hook) {
  std::lock_guard lock(HookMutex());
  BeforeRenameHook() = std::move(hook);
}
}  // namespace profile_test

}  // namespace platform
