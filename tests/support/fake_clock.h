// A settable clock for the lifetime of the object: every platform::Now() reads
// it. Time that passes while the program runs moves both its wall clock and its
// running time; a suspend or a clock set by hand moves only the wall clock.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace tests {

class FakeClock {
 public:
  // Day 0 at the given local time.
  FakeClock(int hour, int minute, int second = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  // Time passes while the machine runs.
  void Advance(int seconds);
  // The wall clock moves while the running time does not (a suspend of that
  // long, or the clock set forward or, negative, back by hand).
  void JumpWall(int seconds);
  // The wall clock set to the time of day (on the current day) without time passing.
  void SetWall(int hour, int minute, int second = 0);

  platform::ClockReading reading() const { return reading_; }

 private:
  platform::ClockReading reading_;
  platform::ClockSource saved_;
};

}  // namespace tests
