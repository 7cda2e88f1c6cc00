// Files and the current directory. File names are CP932 texts as the program
// holds them; they are turned into native (UTF-8) names here: backslashes become
// slashes, and a name that does not exist as written but exists with other
// letter case (a file copied from a case-insensitive disk) resolves to that file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// The native path for a CP932 file name.
std::string NativePath(std::string_view cp932Name);
// Whether a file (of any kind) of that name exists, in any letter case.
bool FileExists(std::string_view cp932Name);

// The full path (CP932) at which a name is looked for: a relative name is
// taken from the current directory, with its letter case resolved as opening
// it would. For messages that must say where a file was looked for.
std::string FullPath(std::string_view cp932Name);

// The current directory, as CP932 text, and as a native path (to restore it).
std::string GetCurrentDirectory();
std::string GetCurrentDirectoryNative();
bool SetCurrentDirectoryNative(const std::string& nativePath);

// Only regular files are opened: a FIFO, a device, a socket or a directory is
// refused at once (its open or read could wait for ever), with its own reason.

// The first n bytes of a file (all of it when shorter). nullopt when it cannot
// be opened; error then holds the reason (strerror text, CP932).
std::optional<std::string> ReadAtMost(std::string_view cp932Name, std::size_t n,
                                      std::string* error = nullptr);

// What tells one version of a regular file from another: its device, inode,
// size and change time (every write moves the change time). A stamp taken
// within a moment of the file's last change is marked recent: the change
// time's granularity could hide a second write in that moment, so such a
// stamp tells nothing.
struct FileStamp {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long changeSeconds = 0;
  long changeNanoseconds = 0;
  bool recent = false;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file the name opens; nullopt when there is no regular file.
std::optional<FileStamp> StampOf(std::string_view cp932Name);

enum class OpenMode {
  ReadOnly,         // the file must exist
  ReadWriteCreate,  // created empty when missing, never truncated by the open
  ReadWriteCreatePrivate,  // the same, but a file it creates is for its owner only (0600)
};

// The size and modification time of a file, as a text that changes whenever
// the file is written ("size:seconds.nanoseconds"); nullopt when it does not exist.
std::optional<std::string> StampText(std::string_view cp932Name);

// Replaces the content of a file in one step, keeping its permissions (a
// missing file is created with mode): a failure or a crash on the way leaves
// the old content. False with error set to the reason (CP932).
bool ReplaceContents(std::string_view cp932Name, std::string_view bytes, OpenMode mode, std::string* error = nullptr);

// An open file; closes itself when destroyed.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens the file; on failure the result is not open and error holds the reason.
  static File Open(std::string_view cp932Name, OpenMode mode, std::string* error = nullptr);

  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to n bytes from the current position.
  std::string Read(std::size_t n);
  bool SeekToEnd();
  // The file's last byte (nullopt for an empty file); leaves the position at the end.
  std::optional<char> LastByte();
  // Writes all of data at the current position.
  bool Write(std::string_view data);
  // Cuts the file to length 0 and moves to its start.
  bool Truncate();
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace platform::files
