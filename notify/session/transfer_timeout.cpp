/*
 * Converts seconds to timer milliseconds, multiplying in long long so that 2147484 s is capped,
 * not overflowed.
 */
#include "notify/session/transfer_timeout.h"

#include <algorithm>
#include <climits>

#include "settings/globals.h"

unsigned TransferTimeoutMs(int seconds) {
  if (seconds <= 0) seconds = kDefaultTimeoutSec;
  const long long ms = static_cast<long long>(seconds) * 1000;
  return static_cast<unsigned>(std::min<long long>(ms, INT_MAX));
}
