// The clock the program reads for times of day: the local wall time together
// with the time the machine has been running, taken in one reading. Comparing
// the two between readings tells a clock that moved with the program from one
// that jumped (set by hand, a change of summer time, a suspend). Tests replace
// the source of the readings.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

struct ClockReading {
  // Local wall time as seconds since 1970-01-01 00:00 of the local calendar
  // (the local date and time counted as if they were UTC).
  std::int64_t localSeconds = 0;
  // The millisecond within that second (0..999).
  int millisecond = 0;
  // Time the machine has been running, in milliseconds from an arbitrary start;
  // it does not advance while the machine is suspended.
  std::int64_t runningMs = 0;

  int Hour() const;    // 0..23
  int Minute() const;  // 0..59
};

using ClockSource = std::function<ClockReading()>;

// A reading from the current source (the system's clocks unless replaced).
ClockReading Now();

// The system's clocks: localtime_r of the real time, and CLOCK_MONOTONIC.
ClockReading SystemNow();

// Replaces the source; an empty function restores the system's clocks. Returns
// the source that was in place.
ClockSource SetClockSource(ClockSource source);

}  // namespace platform
