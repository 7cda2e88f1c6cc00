/*
 * Turns file names in the program's encoding into native UTF-8 paths and does the file work on
 * them. A name is first converted and given forward slashes, then matched against the directory
 * listings without regard to ASCII case if it does not exist as written; the path found feeds the
 * stat, open and replace calls. Failures come back as text through an optional error pointer. File
 * owns one descriptor, with -1 meaning closed, and its reads, writes and seeks share that
 * descriptor's offset.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/system/posix_io.h"
#include "platform/text.h"
#include "platform/translate.h"

namespace platform::files {
namespace {

// Uses lstat, so a symbolic link counts as existing even when its target is gone, and its name is
// then kept as written.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Bytes of multibyte UTF-8 characters are all above 0x7F and pass unchanged, and the length stays
// the same, which the size check in FindIgnoringCase relies on.
std::string FoldAscii(std::string_view s) {
  std::string folded(s);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The entry of directory dir (native, "" for the current one) whose name
// equals name without regard to ASCII letter case; the first in byte order
// when several do. Empty when none does.
std::string FindIgnoringCase(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  const std::string wanted = FoldAscii(name);
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(d)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    if (entryName.size() == wanted.size() && FoldAscii(entryName) == wanted) {
      matches.emplace_back(entryName);
    }
  }
  ::closedir(d);
  if (matches.empty()) return {};
  // readdir gives no fixed order, so the smallest name is taken to keep the answer stable: of
  // "Data" and "DATA" it is "DATA".
  return *std::min_element(matches.begin(), matches.end());
}

// Resolves each component of path that does not exist as written against its
// directory's listing. Components after one that matches nothing stay as
// written, as there is no directory left to look in.
std::string ResolveCase(const std::string& path) {
  std::string resolved;
  bool searching = true;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string_view component = std::string_view(path).substr(start, end - start);
    const std::string dir = resolved;
    // For "/Data/x" the first component is empty and only adds the slash, so "Data" is then looked
    // up in "/". If just "data" is there, the path goes on as "/data/".
    if (searching && !component.empty() && component != "." && component != "..") {
      std::string candidate = dir + std::string(component);
      if (!Exists(candidate)) {
        const std::string match = FindIgnoringCase(dir, component);
        if (match.empty()) {
          // The rest is kept as written, so a file yet to be created still lands in the directory
          // found: "DIR/new.txt" becomes "dir/new.txt" when only "dir" exists.
          searching = false;
        } else {
          candidate = dir + match;
        }
      }
      resolved = candidate;
    } else {
      resolved += component;
    }
    if (slash == std::string::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

void SetError(std::string* error, int errnum) {
  if (error != nullptr) *error = posix_io::ErrorText(errnum);
}

// Opens a regular file (posix_io::OpenRegular); -1 with error set otherwise.
int OpenRegular(const std::string& path, int flags, mode_t mode, std::string* error) {
  bool notRegular = false;
  const int fd = posix_io::OpenRegular(path, flags, mode, &notRegular);
  if (fd < 0 && notRegular) {
    if (error != nullptr) *error = text::Tr("通常のファイルではありません");
  } else if (fd < 0) {
    SetError(error, errno);
  }
  return fd;
}

}  // namespace

namespace {

// The name as written, in native form (not resolved against the disk).
std::string WrittenPath(std::string_view cp932Name) {
  std::string path = text::ToUtf8(cp932Name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

std::string NativePath(std::string_view cp932Name) {
  std::string path = WrittenPath(cp932Name);
  // An exact match wins over one that differs in case, and costs no directory listing.
  if (path.empty() || Exists(path)) return path;
  return ResolveCase(path);
}

bool FileExists(std::string_view cp932Name) {
  const std::string path = NativePath(cp932Name);
  return !path.empty() && Exists(path);
}

std::optional<FileStamp> StampOf(std::string_view cp932Name) {
  // One stat for a name that exists as written, as NativePath would resolve it otherwise.
  const std::string written = WrittenPath(cp932Name);
  struct stat st;
  // stat follows links, unlike Exists. The listing search runs only after the name as written
  // fails, and an empty name stops before it.
  if (::stat(written.c_str(), &st) != 0 && (written.empty() || ::stat(ResolveCase(written).c_str(), &st) != 0)) {
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.changeSeconds = st.st_ctim.tv_sec;
  stamp.changeNanoseconds = st.st_ctim.tv_nsec;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Compares whole seconds: a change at 100.9 is recent at 101.1 (difference 1) but not at 102.0
  // (difference 2). A change time ahead of the clock also counts as recent.
  stamp.recent = now.tv_sec - st.st_ctim.tv_sec < 2;
  return stamp;
}

// The file need not exist. With "/home/u" as current directory, ".\a.txt" becomes "/home/u/a.txt";
// one leading "./" is dropped, while ".." components stay.
std::string FullPath(std::string_view cp932Name) {
  std::string path = NativePath(cp932Name);
  if (path.empty()) return std::string(cp932Name);
  if (path.front() != '/') {
    const std::string dir = GetCurrentDirectoryNative();
    if (path.starts_with("./")) path.erase(0, 2);
    path = dir == "/" ? "/" + path : dir + "/" + path;
  }
  return text::FromUtf8(path);
}

std::string GetCurrentDirectory() { return text::FromUtf8(GetCurrentDirectoryNative()); }

std::string GetCurrentDirectoryNative() {
  std::vector<char> buffer(256);
  // ERANGE means the buffer is too small, so it doubles from 256 to 512 and on; another error
  // gives an empty string.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool SetCurrentDirectoryNative(const std::string& nativePath) {
  return ::chdir(nativePath.c_str()) == 0;
}

std::optional<std::string> ReadAtMost(std::string_view cp932Name, std::size_t n,
                                      std::string* error) {
  const int fd = OpenRegular(NativePath(cp932Name), O_RDONLY, 0, error);
  if (fd < 0) return std::nullopt;
  std::string data;
  const bool ok = posix_io::ReadUpTo(fd, n, data);
  // Saved before close, which may overwrite errno.
  const int readErrno = errno;
  ::close(fd);
  if (!ok) {
    SetError(error, readErrno);
    return std::nullopt;
  }
  return data;
}

File::~File() { Close(); }

// The source gives up its descriptor, or both destructors would close the same number.
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and lose it.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// An existing file is not truncated here; the caller uses Truncate for that. On failure the File
// returned is not open.
File File::Open(std::string_view cp932Name, OpenMode mode, std::string* error) {
  const int flags = mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR | O_CREAT;
  File file;
  file.fd_ = OpenRegular(NativePath(cp932Name), flags, mode == OpenMode::ReadWriteCreatePrivate ? 0600 : 0644, error);
  return file;
}

// The nanoseconds are not padded, so the text serves for comparing, not as a decimal: size 12 at
// 100 s and 5 ns gives "12:100.5". It uses the modification time, where StampOf takes the change
// time.
std::optional<std::string> StampText(std::string_view cp932Name) {
  struct stat st {};
  if (::stat(NativePath(cp932Name).c_str(), &st) != 0) return std::nullopt;
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

bool ReplaceContents(std::string_view cp932Name, std::string_view bytes, OpenMode mode, std::string* error) {
  const std::string path = NativePath(cp932Name);
  struct stat st {};
  unsigned perms = mode == OpenMode::ReadWriteCreatePrivate ? 0600 : 0644;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      if (error != nullptr) *error = text::Tr("通常のファイルではありません");
      return false;
    }
    // An existing file keeps its own permissions whatever mode says: the mask drops the file type
    // bits, so 0100644 gives 0644.
    perms = st.st_mode & 07777;
  }
  if (const int err = posix_io::ReplaceWhole(path, bytes, perms); err != 0) {
    SetError(error, err);
    return false;
  }
  return true;
}

std::string File::Read(std::size_t n) {
  std::string data;
  if (IsOpen()) posix_io::ReadUpTo(fd_, n, data);
  return data;
}

bool File::SeekToEnd() { return IsOpen() && ::lseek(fd_, 0, SEEK_END) >= 0; }

// Finding the size leaves the offset at the end, and pread does not move it. A file of 10 bytes is
// read at position 9; an empty one gives nullopt.
std::optional<char> File::LastByte() {
  if (!IsOpen()) return std::nullopt;
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  char byte = 0;
  if (size <= 0 || ::pread(fd_, &byte, 1, size - 1) != 1) return std::nullopt;
  return byte;
}

// Writes at the current offset, so appending needs SeekToEnd first.
bool File::Write(std::string_view data) { return IsOpen() && posix_io::WriteAll(fd_, data); }

// ftruncate leaves the offset where it was; without the seek the next write would start there and
// leave a gap of zero bytes before it.
bool File::Truncate() {
  return IsOpen() && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

// Setting -1 makes a second call harmless, as when the destructor follows an explicit Close.
void File::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform::files
