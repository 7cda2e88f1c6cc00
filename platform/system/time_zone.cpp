#include "platform/time_zone.h"

#include <time.h>

namespace platform {

int UtcOffsetSeconds(std::int64_t localSeconds) {
  // The local calendar's fields of localSeconds, counted as UTC, given to
  // mktime as local time; the zone then tells its offset at that instant.
  const time_t asUtc = static_cast<time_t>(localSeconds);
  struct tm fields;
  if (::gmtime_r(&asUtc, &fields) == nullptr) return 0;
  fields.tm_isdst = -1;
  const time_t instant = ::mktime(&fields);
  struct tm local;
  if (instant == static_cast<time_t>(-1) || ::localtime_r(&instant, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace platform
