// The local zone's offset from UTC at a local wall time, summer time included
// (POSIX zone rules, so no zone database is needed).
#include "platform/time_zone.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

namespace {

TEST(TimeZone, GivesTheOffsetInForceAtTheLocalTime) {
  const char* tz = getenv("TZ");
  const std::string savedTz = tz ? tz : "";
  struct Case {
    const char* zone;
    std::int64_t localSeconds;
    int offset;
  };
  const Case cases[] = {
      {"UTC0", 1797764048, 0},
      {"JST-9", 1797764048, 9 * 3600},                           // 2026-12-20 10:54:08
      {"IST-5:30", 951868800, 5 * 3600 + 1800},                  // 2000-03-01 00:00:00
      {"EST5EDT,M3.2.0,M11.1.0", 1797764048, -5 * 3600},         // winter
      {"EST5EDT,M3.2.0,M11.1.0", 1783512000, -4 * 3600},         // 2026-07-08 12:00:00, summer
      {"EST5EDT,M3.2.0,M11.1.0", 1772935200 - 3600, -5 * 3600},  // 2026-03-08 01:00, the hour before the change
      {"EST5EDT,M3.2.0,M11.1.0", 1772935200 + 3600, -4 * 3600},  // 03:00, the hour after
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.localSeconds));
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(platform::UtcOffsetSeconds(c.localSeconds), c.offset);
  }
  if (tz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
