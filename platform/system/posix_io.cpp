/*
 * File helpers that report failure through return values and errno. The read and write loops carry
 * on after interrupted calls and short transfers, and the path helpers find and create the user's
 * base directories. ReplaceWhole builds on WriteAll and SyncDirectory to swap a file's contents in
 * one rename.
 */
#include "platform/system/posix_io.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace platform::posix_io {

int OpenRegular(const std::string& path, int flags, unsigned mode, bool* notRegular, struct stat* status) {
  *notRegular = false;
  // O_NONBLOCK keeps the open of a FIFO or a device from waiting for a peer
  // that never comes; it is cleared again, though it means nothing for a
  // regular file.
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Kept aside because close may overwrite it.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *notRegular = true;
    ::close(fd);
    // errno says nothing about this case; a caller has to look at *notRegular first.
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (status != nullptr) *status = st;
  return fd;
}

bool ReadUpTo(int fd, std::size_t n, std::string& out) {
  char buffer[65536];
  while (n > 0) {
    const std::size_t want = n < sizeof buffer ? n : sizeof buffer;
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // The end of the file before n bytes is still a success, so a caller that needs exactly n
    // compares sizes.
    if (got == 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// The largest size_t serves as "no limit"; the loop then ends at the end of the file or on an
// error.
bool ReadAll(int fd, std::string& out) { return ReadUpTo(fd, static_cast<std::size_t>(-1), out); }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      // A regular file never takes nothing; give up rather than spin.
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::string ErrorText(int errnum) {
  // The message is in the locale's language (UTF-8), plain ASCII in the C locale.
  return text::FromUtf8(std::strerror(errnum));
}

std::string XdgHome(const char* variable, const char* underHome) {
  const char* xdg = std::getenv(variable);
  // An empty value fails this test as well and falls through to the home directory.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* pw = ::getpwuid(::geteuid());
    home = pw != nullptr ? pw->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/" + underHome;
}

std::string ConfigHome() { return XdgHome("XDG_CONFIG_HOME", ".config"); }

int MakeDirectories(const std::string& dir, std::string* failed) {
  // Starts at 1 to skip a leading slash: "/a/b" makes "/a" at pos 2 and "/a/b" at pos 4. A doubled
  // or trailing slash only repeats a directory, which EEXIST lets pass.
  for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    if (failed != nullptr) *failed = part;
    return errno;
  }
  // EEXIST above also covers a plain file of that name, so the last part is checked here.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (failed != nullptr) *failed = dir;
    return ENOTDIR;
  }
  return 0;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int ReplaceWhole(const std::string& path, std::string_view data, unsigned mode) {
  const std::size_t slash = path.rfind('/');
  // "/a/b.ini" gives "/a/.b.ini.XXXXXX": the same directory, because rename cannot cross file
  // systems.
  std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                     path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  // The flush comes before the rename, so that after a crash path does not name a file whose bytes
  // never reached the disk. fchmod sets the mode exactly, whatever the umask.
  if (!WriteAll(fd, data) || ::fchmod(fd, static_cast<mode_t>(mode)) != 0 || ::fsync(fd) != 0) err = errno;
  // A close error counts only when nothing failed earlier, so the first cause is the one returned.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return err;
  }
  // For "/x" the slash is at 0, and the minimum length of 1 keeps "/" rather than an empty name.
  SyncDirectory(slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1)));
  return 0;
}

}  // namespace platform::posix_io
