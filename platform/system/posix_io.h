// Read and write loops on a file descriptor that go on after short transfers
// and interrupted calls.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::posix_io {

// Reads until n bytes are read, the end of the file, or an error; appends what
// was read to out. False on an error (errno tells which).
bool ReadUpTo(int fd, std::size_t n, std::string& out);

// Reads to the end of the file; appends to out. False on an error.
bool ReadAll(int fd, std::string& out);

// Writes all of data. False on an error (errno tells which).
bool WriteAll(int fd, std::string_view data);

// Opens path (flags, with O_CLOEXEC; mode for a file it creates) only when it
// is a regular file: a FIFO, a device, a socket or a directory is refused at
// once, since its open or read could wait for ever. The descriptor, with
// *status (when given) the file's; -1 with errno set, or with *notRegular set
// when the name is a file of another type.
int OpenRegular(const std::string& path, int flags, unsigned mode, bool* notRegular,
                struct stat* status = nullptr);

// A base directory of the user's: the variable's value when it is an absolute
// path (the base directory rules ignore a relative one), else underHome below
// the home ($HOME, else the password database); empty when there is no home.
std::string XdgHome(const char* variable, const char* underHome);
// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigHome();

// Creates dir and every missing directory above it with mode 0700 (what the
// base directory rules want). 0, or the errno of the step that failed, with
// failed (when given) naming that directory; ENOTDIR when dir exists but is no
// directory.
int MakeDirectories(const std::string& dir, std::string* failed = nullptr);

// Flushes the entries of directory dir (a rename into it) to disk. A file
// system that cannot sync a directory still has the new file in place, so
// this never fails a write.
void SyncDirectory(const std::string& dir);

// Replaces the file at path with data in one step: a temporary file beside it
// gets the bytes and mode, is flushed and renamed over path; then the directory
// is flushed. 0, or the errno of the step that failed; then the temporary file
// is gone and path untouched.
int ReplaceWhole(const std::string& path, std::string_view data, unsigned mode);

// The strerror text of errnum, as CP932.
std::string ErrorText(int errnum);

}  // namespace platform::posix_io
