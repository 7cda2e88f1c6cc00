#include "platform/system/posix_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace platform::posix_io {

bool ReadUpTo(int fd, std::size_t n, std::string& out) {
  char buffer[65536];
  while (n > 0) {
    const std::size_t want = n < sizeof buffer ? n : sizeof buffer;
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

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

}  // namespace platform::posix_io
