#include "platform/random.h"

#include <sodium.h>

namespace platform {

void RandomBytes(void* buf, std::size_t size) {
  // sodium_init picks the random source; it is safe to call more than once.
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  randombytes_buf(buf, size);
}

}  // namespace platform
