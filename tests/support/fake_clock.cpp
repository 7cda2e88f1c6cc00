#include "support/fake_clock.h"

namespace tests {
namespace {
constexpr std::int64_t kDay0 = 19723LL * 86400;  // 2024-01-01, a day like any other
}

FakeClock::FakeClock(int hour, int minute, int second) {
  reading_.localSeconds = kDay0 + hour * 3600 + minute * 60 + second;
  reading_.runningMs = 1000000;
  saved_ = platform::SetClockSource([this] { return reading_; });
}

FakeClock::~FakeClock() { platform::SetClockSource(std::move(saved_)); }

void FakeClock::Advance(int seconds) {
  reading_.localSeconds += seconds;
  reading_.runningMs += static_cast<std::int64_t>(seconds) * 1000;
}

void FakeClock::JumpWall(int seconds) { reading_.localSeconds += seconds; }

void FakeClock::SetWall(int hour, int minute, int second) {
  const std::int64_t day = reading_.localSeconds - reading_.localSeconds % 86400;
  reading_.localSeconds = day + hour * 3600 + minute * 60 + second;
}

}  // namespace tests
