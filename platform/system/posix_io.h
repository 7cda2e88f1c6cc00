// Read and write loops on a file descriptor that go on after short transfers
// and interrupted calls.
#pragma once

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

// The strerror text of errnum, as CP932.
std::string ErrorText(int errnum);

}  // namespace platform::posix_io
