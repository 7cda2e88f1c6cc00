#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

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
  // Anything but a regular file is not read (it reads as no settings, and is
  // not written).
  bool notRegular = false;
  struct stat st;
  const int fd = posix_io::OpenRegular(path, O_RDONLY, 0, &notRegular, &st);
  if (fd < 0) {
    if (!notRegular && errno == ENOENT) return Profile{};
    return std::nullopt;
  }
  Profile profile;
  const bool ok = posix_io::ReadAll(fd, profile.text);
  ::close(fd);
  if (!ok) return std::nullopt;
  profile.status = st;
  return profile;
}

// The files read in this thread's ProfileReadScope, by path; null outside one.
using KeptProfiles = std::map<std::string, std::optional<Profile>>;
thread_local KeptProfiles* t_kept = nullptr;

std::optional<Profile> ReadProfileInScope(const std::string& path) {
  if (t_kept == nullptr) return ReadProfile(path);
  auto it = t_kept->find(path);
  if (it == t_kept->end()) it = t_kept->emplace(path, ReadProfile(path)).first;
  return it->second;
}

std::string ReadValue(std::string_view section, std::string_view key, std::string_view fileName,
                      bool* found) {
  const auto profile = ReadProfileInScope(files::NativePath(fileName));
  const auto value = profile ? profile_parse::FindValue(profile->text, section, key) : std::nullopt;
  *found = value.has_value();
  return value ? std::string(profile_parse::Unquote(*value)) : std::string();
}

// The mode a newly created file gets: the owner's alone, whatever the umask,
// since a settings file holds the stored passwords.
constexpr mode_t kNewFileMode = 0600;

// The temporary file of a replace: a fixed name beside the file, so that one
// left by a process killed in the middle is found and removed by the next write
// rather than piling up.
std::string TemporaryPath(const std::string& dir, const std::string& base) {
  return dir + "/." + base + ".tmp";
}

// Opens the temporary file at temp for writing, empty, locked against another
// process that writes the same file. A file found there from a killed write (or
// anything else in its place) is removed first, and so is a file that has
// another name too (a planted hard link) or another owner: the bytes never go
// through such a file into the one it shares. A writer that holds the lock is
// waited for a little, never for ever. -1 on failure.
int OpenTemporary(const std::string& temp) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
      // A symbolic link or a FIFO in its place: not ours to write through.
      if ((errno == ELOOP || errno == ENXIO || errno == EISDIR) && ::unlink(temp.c_str()) == 0) continue;
      if (errno == EISDIR && ::rmdir(temp.c_str()) == 0) continue;
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      if (errno != EWOULDBLOCK) return -1;
      ::usleep(10000);
      continue;
    }
    // The lock is on the file as opened; it counts only while that file is still
    // the one at temp (another writer may have renamed it away meanwhile).
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) != 0 || ::lstat(temp.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
      ::close(fd);
      continue;
    }
    if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() || opened.st_nlink != 1) {
      ::close(fd);
      if (::unlink(temp.c_str()) != 0) return -1;
      continue;
    }
    if (::ftruncate(fd, 0) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  return -1;
}

// Replaces the file at path with text: the temporary file beside it gets the
// bytes, is flushed, and is renamed over path; then the directory is flushed.
// On any failure the temporary file goes and path is untouched.
bool ReplaceFile(const std::string& path, std::string_view text, const struct stat* old) {
  const std::size_t slash = path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string temp = TemporaryPath(dir, base);
  int fd = OpenTemporary(temp);
  if (fd < 0) return false;
  // The lock is held until fd closes, which is after the rename.
  const auto fail = [&] {
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
  };

  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : kNewFileMode;
  if (!posix_io::WriteAll(fd, text) || ::fchmod(fd, mode) != 0) return fail();
  if (::fsync(fd) != 0) return fail();
  if (!RunBeforeRenameHook()) return fail();
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail();
  posix_io::SyncDirectory(dir);
  ::close(fd);
  return true;
}

// One write at a time, so two threads setting keys in the same file do not
// lose either change.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

ProfileReadScope::ProfileReadScope() : outermost_(t_kept == nullptr) {
  if (outermost_) t_kept = new KeptProfiles;
}

ProfileReadScope::~ProfileReadScope() {
  if (!outermost_) return;
  delete t_kept;
  t_kept = nullptr;
}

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
  const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
  return WritePrivateProfileStrings({&entry, 1}, fileName);
}

bool WritePrivateProfileStrings(std::span<const ProfileEntry> entries, std::string_view fileName) {
  std::string path = files::NativePath(fileName);
  if (path.empty()) return false;
  if (t_kept != nullptr) t_kept->erase(path);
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
  // Each entry edits the text the one before left, exactly as one write per key
  // would; the file is then replaced once.
  std::string text = profile->text;
  for (const ProfileEntry& e : entries) text = profile_parse::WithValue(text, e.section, e.key, e.value);
  return ReplaceFile(path, text, old);
}

namespace profile_test {
void SetBeforeRenameHook(std::function<bool()> hook) {
  std::lock_guard lock(HookMutex());
  BeforeRenameHook() = std::move(hook);
}
}  // namespace profile_test

}  // namespace platform
