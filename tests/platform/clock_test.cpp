// The clock: the system's reading is the local date and time, and a replaced
// source is read until it is put back.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Clock, TheSystemReadingIsTheLocalWallTime) {
  const char* tz = getenv("TZ");
  const std::string savedTz = tz ? tz : "";
  for (const char* zone : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
    SCOPED_TRACE(zone);
    setenv("TZ", zone, 1);
    tzset();
    const time_t before = time(nullptr);
    const platform::ClockReading reading = platform::SystemNow();
    struct tm local;
    ASSERT_NE(localtime_r(&before, &local), nullptr);
    const std::int64_t expected = static_cast<std::int64_t>(timegm(&local));
    EXPECT_GE(reading.localSeconds, expected);
    EXPECT_LE(reading.localSeconds, expected + 2);
    if (reading.localSeconds == expected) {
      EXPECT_EQ(reading.Hour(), local.tm_hour);
      EXPECT_EQ(reading.Minute(), local.tm_min);
    }
  }
  if (tz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  const platform::ClockReading first = platform::SystemNow();
  EXPECT_LE(first.runningMs, platform::SystemNow().runningMs);
}

TEST(Clock, AReplacedSourceIsReadUntilItIsPutBack) {
  platform::ClockReading fixed;
  fixed.localSeconds = 19723LL * 86400 + 23 * 3600 + 59 * 60 + 59;
  const platform::ClockSource previous = platform::SetClockSource([fixed] { return fixed; });
  EXPECT_EQ(platform::Now().localSeconds, fixed.localSeconds);
  EXPECT_EQ(platform::Now().Hour(), 23);
  EXPECT_EQ(platform::Now().Minute(), 59);
  platform::SetClockSource(previous);
  EXPECT_GT(platform::Now().runningMs, 0);
  EXPECT_NE(platform::Now().localSeconds, fixed.localSeconds);
}

}  // namespace
