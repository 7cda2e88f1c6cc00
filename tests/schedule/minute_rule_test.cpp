// Which clock minutes the ticks handle: every minute once while the program
// runs, whether a tick comes late or two come in one minute, and no minutes
// made up across a suspend or a clock that was set.
#include "schedule/minute_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_clock.h"

using schedule::ClockMinute;
using schedule::MinuteRule;

namespace {

// The minutes a tick at the clock's reading handles, as "h:mm h:mm".
std::string Tick(MinuteRule& rule, const tests::FakeClock& clock) {
  std::string out;
  for (const ClockMinute& m : rule.MinutesToHandle(clock.reading())) {
    if (!out.empty()) out += ' ';
    out += std::to_string(m.hour) + ":" + (m.minute < 10 ? "0" : "") + std::to_string(m.minute);
  }
  return out;
}

TEST(MinuteRule, TicksSixtySecondsApartHandleEachMinuteOnce) {
  tests::FakeClock clock(7, 29, 30);
  MinuteRule rule;
  EXPECT_EQ(Tick(rule, clock), "7:29");  // the first tick handles its own minute
  for (const char* expected : {"7:30", "7:31", "7:32"}) {
    clock.Advance(60);
    EXPECT_EQ(Tick(rule, clock), expected);
  }
}

TEST(MinuteRule, ASecondTickInTheSameMinuteHandlesNothing) {
  tests::FakeClock clock(7, 30, 0);
  MinuteRule rule;
  EXPECT_EQ(Tick(rule, clock), "7:30");
  clock.Advance(59);
  EXPECT_EQ(Tick(rule, clock), "");
  clock.Advance(1);
  EXPECT_EQ(Tick(rule, clock), "7:31");
}

TEST(MinuteRule, ALateTickMakesUpTheMinutesItSkipped) {
  tests::FakeClock clock(23, 58, 59);
  MinuteRule rule;
  EXPECT_EQ(Tick(rule, clock), "23:58");
  clock.Advance(62);  // 00:00:01: 23:59 had no tick of its own
  EXPECT_EQ(Tick(rule, clock), "23:59 0:00");
  clock.Advance(10 * 60);  // the program was busy for ten minutes
  EXPECT_EQ(Tick(rule, clock), "0:01 0:02 0:03 0:04 0:05 0:06 0:07 0:08 0:09 0:10");
}

TEST(MinuteRule, AtMostADayIsMadeUp) {
  tests::FakeClock clock(7, 0, 0);
  MinuteRule rule;
  Tick(rule, clock);
  clock.Advance(2 * 24 * 3600);
  const std::vector<ClockMinute> minutes = rule.MinutesToHandle(clock.reading());
  ASSERT_EQ(minutes.size(), 24u * 60u);
  EXPECT_EQ(minutes.front(), (ClockMinute{7, 1}));
  EXPECT_EQ(minutes.back(), (ClockMinute{7, 0}));
}

TEST(MinuteRule, MinutesPassedWhileTheMachineSleptAreNotMadeUp) {
  tests::FakeClock clock(7, 29, 50);
  MinuteRule rule;
  EXPECT_EQ(Tick(rule, clock), "7:29");
  clock.Advance(5);
  clock.JumpWall(2 * 3600);  // suspended for two hours
  clock.Advance(55);         // the tick comes when the timer's time is up
  EXPECT_EQ(Tick(rule, clock), "9:30");
  clock.Advance(60);
  EXPECT_EQ(Tick(rule, clock), "9:31");
}

TEST(MinuteRule, AClockSetForwardHandlesOnlyTheNewMinute) {
  tests::FakeClock clock(7, 29, 10);
  MinuteRule rule;
  Tick(rule, clock);
  clock.Advance(60);
  clock.JumpWall(3 * 60);  // set three minutes forward (or summer time begins)
  EXPECT_EQ(Tick(rule, clock), "7:33");
}

TEST(MinuteRule, AClockSteppedBackALittleRepeatsNoMinute) {
  tests::FakeClock clock(7, 30, 0);
  MinuteRule rule;
  EXPECT_EQ(Tick(rule, clock), "7:30");
  clock.Advance(1);
  clock.JumpWall(-3);  // 7:29:58, corrected by a few seconds
  EXPECT_EQ(Tick(rule, clock), "");
  clock.Advance(60);  // 7:30:58
  EXPECT_EQ(Tick(rule, clock), "");
  clock.Advance(60);
  EXPECT_EQ(Tick(rule, clock), "7:31");
}

TEST(MinuteRule, AClockSetBackFurtherStartsAfreshFromItsMinute) {
  tests::FakeClock clock(2, 59, 30);
  MinuteRule rule;
  Tick(rule, clock);
  clock.Advance(60);
  clock.JumpWall(-3600);  // summer time ends, or the clock is set back by hand
  EXPECT_EQ(Tick(rule, clock), "2:00");
  clock.Advance(60);
  EXPECT_EQ(Tick(rule, clock), "2:01");
}

}  // namespace

namespace {

// The tick's interval reaches just past the clock's next minute.
TEST(MsToNextMinute, ReachesJustPastTheNextMinuteBoundary) {
  struct Case {
    std::int64_t localSeconds;
    int millisecond;
    unsigned ms;
  };
  const Case cases[] = {
      {8 * 3600, 0, 60050},            // on the minute: the next one
      {8 * 3600 + 30, 0, 30050},
      {8 * 3600 + 59, 900, 150},
      {8 * 3600 + 59, 999, 51},
      {-1, 500, 550},                  // before 1970: the second of the minute all the same
  };
  for (const Case& c : cases) {
    platform::ClockReading now;
    now.localSeconds = c.localSeconds;
    now.millisecond = c.millisecond;
    EXPECT_EQ(schedule::MsToNextMinute(now), c.ms) << c.localSeconds << "." << c.millisecond;
  }
}

}  // namespace
