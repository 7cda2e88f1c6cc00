#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

void RandomBytes(void* buf, std::size_t size) {
  // The kernel's generator (getrandom(2)): blocks only until it is seeded at boot.
  auto* out = static_cast<unsigned char*>(buf);
  while (size > 0) {
    const ssize_t n = getrandom(out, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::abort();  // ENOSYS on a kernel older than 3.17; nothing to fall back on
    }
    out += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace platform
