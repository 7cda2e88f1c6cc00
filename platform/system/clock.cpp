/*
 * Gives the program its time: local wall-clock seconds with milliseconds, plus a running count
 * that setting the clock does not move. Now asks the source put in by SetClockSource and falls
 * back to SystemNow when there is none. The source is shared under a mutex, while SystemNow caches
 * its local-time conversion per thread and so needs no lock.
 */
#include "platform/clock.h"

#include <time.h>

#include <mutex>

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}

ClockSource& Source() {
  static ClockSource source;
  return source;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t SecondsOfDay(std::int64_t localSeconds) {
  // The remainder of a negative number is negative in C++: -1 becomes 86399, the last second of
  // the day before.
  const std::int64_t s = localSeconds % kSecondsPerDay;
  return s < 0 ? s + kSecondsPerDay : s;
}

}  // namespace

int ClockReading::Hour() const { return static_cast<int>(SecondsOfDay(localSeconds) / 3600); }
int ClockReading::Minute() const { return static_cast<int>(SecondsOfDay(localSeconds) / 60 % 60); }

ClockReading SystemNow() {
  ClockReading reading;
  struct timespec real;
  ::clock_gettime(CLOCK_REALTIME, &real);
  const time_t now = real.tv_sec;
  reading.millisecond = static_cast<int>(real.tv_nsec / 1000000);
  // The local time of a second is found once for the zone in force (which
  // tzset() changes): a log line and a status word each read the clock,
  // several to a reply.
  struct Zone {
    long offset;
    const char* standard;
    const char* summer;
    bool operator==(const Zone&) const = default;
  };
  const Zone zone{::timezone, ::tzname[0], ::tzname[1]};
  thread_local time_t lastSecond = -1;
  thread_local Zone lastZone{};
  thread_local std::int64_t lastLocal = 0;
  if (now != lastSecond || !(zone == lastZone)) {
    struct tm local;
    if (::localtime_r(&now, &local) != nullptr) {
      lastLocal = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                static_cast<unsigned>(local.tm_mday)) *
                      kSecondsPerDay +
                  local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    } else {
      // Without a conversion the reading falls back to UTC.
      lastLocal = static_cast<std::int64_t>(now);
    }
    lastSecond = now;
    lastZone = zone;
  }
  reading.localSeconds = lastLocal;
  struct timespec running;
  ::clock_gettime(CLOCK_MONOTONIC, &running);
  reading.runningMs = static_cast<std::int64_t>(running.tv_sec) * 1000 + running.tv_nsec / 1000000;
  return reading;
}

ClockReading Now() {
  ClockSource source;
  {
    std::lock_guard<std::mutex> lock(SourceMutex());
    // Copied under the lock but called outside it, so a source may itself call SetClockSource
    // without a deadlock.
    source = Source();
  }
  return source ? source() : SystemNow();
}

ClockSource SetClockSource(ClockSource source) {
  std::lock_guard<std::mutex> lock(SourceMutex());
  ClockSource previous = std::move(Source());
  Source() = std::move(source);
  // Handed back so that the caller can put it in again later.
  return previous;
}

}  // namespace platform
