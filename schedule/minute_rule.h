// Which clock minutes a minute tick handles. The tick comes every 60 seconds
// but is not aligned with the clock, so one can come late and skip a minute, or
// two can fall into the same minute. The rule remembers the last minute handled
// and the clock at the previous tick:
//
// - the first tick handles its own minute;
// - a tick in the minute last handled handles nothing;
// - a later minute, when the wall clock has moved with the machine's running
//   time since the previous tick (within a few seconds), handles every minute
//   after the last one handled up to its own, in order: the program was running
//   through them (a late tick). At most a day of minutes is made up;
// - a later minute after a jump of the wall clock (a suspend, the clock set
//   forward, summer time beginning) handles only its own minute: the minutes
//   in between were never seen by the program and are not made up;
// - a clock that steps back a little handles nothing until it passes the last
//   minute handled again; one set back further (by hand, summer time ending)
//   starts afresh from its own minute.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace schedule {

struct ClockMinute {
  int hour = 0;
  int minute = 0;
  bool operator==(const ClockMinute&) const = default;
};

// The minute tick's next interval: from the reading to just after the next
// minute boundary of the wall clock, so that a notification set for a minute
// starts within a second of it and the ticks do not drift.
unsigned MsToNextMinute(const platform::ClockReading& now);

class MinuteRule {
 public:
  // How far the wall clock may drift from the running time between two ticks
  // and still count as the same clock.
  static constexpr std::int64_t kJumpToleranceMs = 5000;
  // The most minutes a late tick makes up.
  static constexpr std::int64_t kMaxMadeUp = 24 * 60;

  // The minutes that a tick reading now handles, oldest first.
  std::vector<ClockMinute> MinutesToHandle(const platform::ClockReading& now);

 private:
  bool ticked_ = false;
  std::int64_t lastMinute_ = 0;  // local minute number (localSeconds / 60) last handled
  platform::ClockReading previous_;
};

}  // namespace schedule
