#include "notify/transfer_timeout.h"

#include <algorithm>
#include <climits>

unsigned TransferTimeoutMs(int seconds) {
  const long long ms = static_cast<long long>(std::max(seconds, 0)) * 1000;
  return static_cast<unsigned>(std::min<long long>(ms, INT_MAX));
}
