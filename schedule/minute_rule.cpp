#include "schedule/minute_rule.h"

#include <algorithm>
#include <cstdlib>

namespace schedule {
namespace {

std::int64_t MinuteNumber(std::int64_t localSeconds) {
  return localSeconds >= 0 ? localSeconds / 60 : -((-localSeconds + 59) / 60);
}

ClockMinute MinuteOfDay(std::int64_t minuteNumber) {
  std::int64_t ofDay = minuteNumber % (24 * 60);
  if (ofDay < 0) ofDay += 24 * 60;
  return {static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60)};
}

}  // namespace

std::vector<ClockMinute> MinuteRule::MinutesToHandle(const platform::ClockReading& now) {
  const std::int64_t minute = MinuteNumber(now.localSeconds);
  std::int64_t first = minute;  // the range [first, minute] is handled; empty when first > minute
  if (ticked_) {
    const std::int64_t wallMs = (now.localSeconds - previous_.localSeconds) * 1000;
    const std::int64_t runningMs = now.runningMs - previous_.runningMs;
    const bool steady = std::llabs(wallMs - runningMs) <= kJumpToleranceMs;
    if (minute == lastMinute_ || (minute < lastMinute_ && steady)) {
      first = minute + 1;
    } else if (minute > lastMinute_ && steady) {
      first = std::max(lastMinute_ + 1, minute - kMaxMadeUp + 1);
    }
  }
  ticked_ = true;
  previous_ = now;

  std::vector<ClockMinute> minutes;
  for (std::int64_t m = first; m <= minute; ++m) minutes.push_back(MinuteOfDay(m));
  if (!minutes.empty()) lastMinute_ = minute;
  return minutes;
}

unsigned MsToNextMinute(const platform::ClockReading& now) {
  // A little slack keeps the tick from landing just before the boundary.
  constexpr int kSlackMs = 50;
  const int second = static_cast<int>(((now.localSeconds % 60) + 60) % 60);
  return static_cast<unsigned>((60 - second) * 1000 - now.millisecond + kSlackMs);
}

}  // namespace schedule
