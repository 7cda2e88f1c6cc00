// The local time zone's offset from UTC.
#pragma once

#include <cstdint>

namespace platform {

// Local time minus UTC, in seconds, at the local wall time localSeconds
// (seconds since 1970-01-01 00:00 of the local calendar, as ClockReading gives
// it); daylight saving time counts. A wall time that occurs twice (when the
// clocks go back) takes the zone's choice; 0 when the zone cannot be read.
int UtcOffsetSeconds(std::int64_t localSeconds);

}  // namespace platform
