#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/system/posix_io.h"
#include "platform/text.h"

namespace platform::files {
namespace {

void SetError(std::string* error, int err) {
  if (error != nullptr) *error = posix_io::ErrorText(err);
}

// The file opened and locked (shared or exclusive), still the one the name
// names once the lock is held: a rewrite that replaced it meanwhile has left
// the descriptor on the old inode, which is opened afresh then.
int OpenLocked(const std::string& path, int flags, int lock, int* err, bool* created) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    bool notRegular = false;
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const int fd = posix_io::OpenRegular(path, flags, 0600, &notRegular);
    if (fd < 0) {
      *err = notRegular ? EINVAL : errno;
      return -1;
    }
    int rc;
    do rc = ::flock(fd, lock);
    while (rc != 0 && errno == EINTR);
    struct stat held {};
    struct stat named {};
    if (rc == 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      if (created != nullptr) *created = !existed || held.st_size == 0;
      return fd;
    }
    const int why = rc != 0 ? errno : 0;
    ::close(fd);
    if (why != 0) {
      *err = why;
      return -1;
    }
  }
  *err = EAGAIN;
  return -1;
}

}  // namespace

std::optional<long long> AppendShared(std::string_view cp932Name, std::string_view header, std::string_view bytes,
                                      std::string* error) {
  const std::string path = NativePath(cp932Name);
  int err = 0;
  bool empty = false;
  const int fd = OpenLocked(path, O_WRONLY | O_APPEND | O_CREAT, LOCK_SH, &err, &empty);
  if (fd < 0) {
    SetError(error, err);
    return std::nullopt;
  }
  // Header and line in one write: a reader never sees a file without its header.
  // Two writers that both find the file empty are kept apart by the header's
  // writer holding the lock exclusively.
  std::string data;
  if (empty && !header.empty()) {
    ::flock(fd, LOCK_EX);
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size == 0) data = header;
  }
  data += bytes;
  // One write(2): O_APPEND puts it at the end whole.
  const ssize_t written = ::write(fd, data.data(), data.size());
  if (written != static_cast<ssize_t>(data.size())) err = written < 0 ? errno : ENOSPC;
  struct stat after {};
  const long long size = ::fstat(fd, &after) == 0 ? static_cast<long long>(after.st_size) : 0;
  ::close(fd);
  if (err != 0) {
    SetError(error, err);
    return std::nullopt;
  }
  return size;
}

bool RewriteShared(std::string_view cp932Name, const std::function<std::string(const std::string&)>& edit,
                   std::string* error) {
  const std::string path = NativePath(cp932Name);
  int err = 0;
  const int fd = OpenLocked(path, O_RDONLY, LOCK_EX, &err, nullptr);
  if (fd < 0) {
    SetError(error, err);
    return false;
  }
  std::string old;
  struct stat st {};
  if (!posix_io::ReadAll(fd, old) || ::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    SetError(error, err);
    return false;
  }
  // The lock stays held on the old inode until the new file is in place.
  err = posix_io::ReplaceWhole(path, edit(old), st.st_mode & 07777);
  ::close(fd);
  if (err != 0) {
    SetError(error, err);
    return false;
  }
  return true;
}

}  // namespace platform::files
