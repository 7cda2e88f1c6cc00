// The rule of publishing on an address change, on a timeline of its own: the
// settle time, flapping, a return to the published address, the retries and
// their growing intervals, the wait for a busy run, the restart, and a source
// that must be asked at an interval.
#include "schedule/address_change.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using schedule::AddressChangeWatch;
using schedule::AddressReading;
using schedule::PublishedAddresses;

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;

// The addresses of the machine as the test sets them; a reading answers at
// once with them.
class FakeSource : public schedule::AddressSource {
 public:
  AddressReading current;
  bool polling = false;
  int reads = 0;
  void Read(Done done) override {
    ++reads;
    done(current);
  }
  void Cancel() override {}
  bool NeedsPolling() const override { return polling; }
};

// The window's side on a fake clock: the due timer fires when the test lets
// the time pass; the runs the watch starts stay busy until the test ends them.
class Timeline : public schedule::AddressChangeHost {
 public:
  Timeline() : watch(*this, source) {}

  void SetDueTimer(unsigned ms) override { dueAt = now + ms; }
  void KillDueTimer() override { dueAt = -1; }
  void SetIntervalTimer(unsigned ms) override { intervalMs = ms; }
  void KillIntervalTimer() override { intervalMs = 0; }
  bool RunBusy() const override { return busy; }
  bool StartChangeRun(const std::string& reason) override {
    if (!canSend) return false;
    reasons.push_back(reason);
    runTimes.push_back(now);
    busy = true;
    return true;
  }
  void StorePublished(const PublishedAddresses& p) override { stored.push_back(p.address + "|" + p.address6); }
  void ReportChangeRun(const PublishedAddresses& a, bool published, unsigned retryMinutes) override {
    reports.push_back(a.address + (published ? " published" : " failed, again in " + std::to_string(retryMinutes)));
  }

  // The machine's address changes (the kernel announces it).
  void SetAddress(const std::string& address, const std::string& address6 = "") {
    source.current = {address, address6};
    watch.OnAddressesMayHaveChanged();
  }
  // Time passes; the due timer fires on its time.
  void Pass(std::int64_t ms) {
    const std::int64_t end = now + ms;
    while (dueAt >= 0 && dueAt <= end) {
      now = dueAt;
      watch.OnDueTimer();
    }
    now = end;
  }
  // The run in progress ends, as the watch's own or another kind.
  void EndRun(bool success, int kind = 1) {
    busy = false;
    watch.OnRunEnded(kind, success, {source.current.address, source.current.address6});
  }
  int Runs() const { return static_cast<int>(reasons.size()); }

  FakeSource source;
  AddressChangeWatch watch;
  std::int64_t now = 0;
  std::int64_t dueAt = -1;
  unsigned intervalMs = 0;
  bool busy = false;
  bool canSend = true;
  std::vector<std::string> reasons;
  std::vector<std::int64_t> runTimes;
  std::vector<std::string> stored;
  std::vector<std::string> reports;
};

// Watching from a published 192.0.2.2 that is also the current address.
void StartAt2(Timeline& t) {
  t.source.current = {"192.0.2.2", ""};
  t.watch.Start({"192.0.2.2", ""}, 5);
}

TEST(AddressChange, ARunFollowsOnceTheNewAddressHasSettledAndItsSuccessIsStored) {
  Timeline t;
  StartAt2(t);
  EXPECT_EQ(t.dueAt, -1);
  t.Pass(5 * kMinute);
  t.SetAddress("192.0.2.7");
  t.Pass(30 * kSecond - 1);
  EXPECT_EQ(t.Runs(), 0);
  t.Pass(1);
  ASSERT_EQ(t.Runs(), 1);
  EXPECT_EQ(t.reasons[0], "Address changed: 192.0.2.2 -> 192.0.2.7\r\n");
  EXPECT_EQ(t.runTimes[0], 5 * kMinute + 30 * kSecond);
  EXPECT_TRUE(t.stored.empty()) << "stored only once published";
  t.EndRun(true);
  EXPECT_EQ(t.stored, std::vector<std::string>{"192.0.2.7|"});
  EXPECT_EQ(t.reports, std::vector<std::string>{"192.0.2.7 published"});
  EXPECT_EQ(t.watch.Published().address, "192.0.2.7");
  t.SetAddress("192.0.2.7");  // a further announcement of the same address
  t.Pass(3 * 60 * kMinute);
  EXPECT_EQ(t.Runs(), 1);
}

TEST(AddressChange, FlappingWithinTheSettleTimeGivesOneRunAfterTheLastChange) {
  Timeline t;
  StartAt2(t);
  t.SetAddress("192.0.2.7");
  t.Pass(10 * kSecond);
  t.SetAddress("");  // the adapter lost its address (the list holds none)
  t.Pass(5 * kSecond);
  t.SetAddress("0.0.0.0");  // the placeholder of a missing adapter
  t.Pass(5 * kSecond);
  t.SetAddress("192.0.2.9");
  t.Pass(10 * kSecond);
  t.SetAddress("192.0.2.7");
  t.Pass(29 * kSecond);
  EXPECT_EQ(t.Runs(), 0);
  t.Pass(2 * kMinute);
  ASSERT_EQ(t.Runs(), 1);
  EXPECT_EQ(t.runTimes[0], 30 * kSecond + 30 * kSecond);
  EXPECT_EQ(t.reasons[0], "Address changed: 192.0.2.2 -> 192.0.2.7\r\n");
}

TEST(AddressChange, AReturnToThePublishedAddressOrToNoneGivesNoRun) {
  for (const char* back : {"192.0.2.2", "", "0.0.0.0", "127.0.0.1"}) {
    SCOPED_TRACE(back);
    Timeline t;
    StartAt2(t);
    t.SetAddress("192.0.2.7");
    t.Pass(20 * kSecond);
    t.SetAddress(back);
    EXPECT_EQ(t.dueAt, -1);
    t.Pass(2 * 60 * kMinute);
    EXPECT_EQ(t.Runs(), 0);
  }
}

TEST(AddressChange, AFailedRunIsTriedAgainAtGrowingIntervalsUntilItSucceeds) {
  Timeline t;
  StartAt2(t);
  t.SetAddress("192.0.2.7");
  t.Pass(30 * kSecond);
  ASSERT_EQ(t.Runs(), 1);
  const std::vector<std::int64_t> expectedMinutes{1, 2, 4, 8, 16, 32, 60, 60};
  for (std::size_t i = 0; i < expectedMinutes.size(); ++i) {
    SCOPED_TRACE(i);
    t.Pass(45 * kSecond);  // the run's own time
    const std::int64_t failedAt = t.now;
    t.EndRun(false);
    EXPECT_EQ(t.reports.back(), "192.0.2.7 failed, again in " + std::to_string(expectedMinutes[i]));
    t.Pass(expectedMinutes[i] * kMinute - 1);
    EXPECT_EQ(t.Runs(), static_cast<int>(i) + 1);
    t.Pass(1);
    ASSERT_EQ(t.Runs(), static_cast<int>(i) + 2);
    EXPECT_EQ(t.runTimes.back() - failedAt, expectedMinutes[i] * kMinute);
  }
  EXPECT_TRUE(t.stored.empty());
  t.EndRun(true);
  EXPECT_EQ(t.stored, std::vector<std::string>{"192.0.2.7|"});
  EXPECT_EQ(t.dueAt, -1);
  t.Pass(24 * 60 * kMinute);
  EXPECT_EQ(t.Runs(), static_cast<int>(expectedMinutes.size()) + 1);
}

TEST(AddressChange, TheRetriesStopWhenTheAddressGoesBackAndStartAfreshForAThirdOne) {
  Timeline t;
  StartAt2(t);
  t.SetAddress("192.0.2.7");
  t.Pass(30 * kSecond);
  t.EndRun(false);
  t.Pass(1 * kMinute);
  t.EndRun(false);  // the next try is in 2 minutes
  t.Pass(30 * kSecond);
  t.SetAddress("192.0.2.2");
  t.Pass(60 * kMinute);
  EXPECT_EQ(t.Runs(), 2);

  t.SetAddress("192.0.2.7");
  t.Pass(30 * kSecond);
  t.EndRun(false);
  t.SetAddress("192.0.2.9");  // during the wait for the next try
  const std::int64_t changedAt = t.now;
  t.Pass(30 * kSecond);
  ASSERT_EQ(t.Runs(), 4);
  EXPECT_EQ(t.runTimes.back(), changedAt + 30 * kSecond);
  EXPECT_EQ(t.reasons.back(), "Address changed: 192.0.2.2 -> 192.0.2.9\r\n");
  t.EndRun(false);
  EXPECT_EQ(t.reports.back(), "192.0.2.9 failed, again in 1") << "a new address starts the intervals afresh";
}

TEST(AddressChange, ASettledChangeWaitsForABusyRunAndThenLooksAgain) {
  // The other run fails, or is an end notification: the change's run starts
  // as soon as it has ended.
  for (const int otherKind : {1, 2}) {
    SCOPED_TRACE(otherKind);
    Timeline t;
    StartAt2(t);
    t.busy = true;  // a scheduled or manual run with the old address
    t.SetAddress("192.0.2.7");
    t.Pass(10 * kMinute);
    EXPECT_EQ(t.Runs(), 0);
    t.EndRun(otherKind == 2, otherKind);
    ASSERT_EQ(t.Runs(), 1);
    EXPECT_EQ(t.runTimes[0], 10 * kMinute);
    EXPECT_TRUE(t.stored.empty()) << "an end notification does not count as publishing";
  }
  // The other run was a start notification that published the new address.
  Timeline t;
  StartAt2(t);
  t.busy = true;
  t.SetAddress("192.0.2.7");
  t.Pass(1 * kMinute);
  t.EndRun(true, 1);
  EXPECT_EQ(t.stored, std::vector<std::string>{"192.0.2.7|"});
  t.Pass(60 * kMinute);
  EXPECT_EQ(t.Runs(), 0);
}

TEST(AddressChange, AtStartAStoredAddressThatIsCurrentIsNotPublishedAgain) {
  Timeline t;
  t.source.current = {"192.0.2.7", ""};
  t.watch.Start({"192.0.2.7", ""}, 5);
  t.Pass(60 * kMinute);
  EXPECT_EQ(t.Runs(), 0);

  // A file that never published, or one with an older address: the current
  // one goes out after the settle time.
  for (const char* stored : {"", "192.0.2.2"}) {
    Timeline u;
    u.source.current = {"192.0.2.7", ""};
    u.watch.Start({stored, ""}, 5);
    u.Pass(30 * kSecond);
    ASSERT_EQ(u.Runs(), 1) << stored;
    EXPECT_EQ(u.reasons[0], std::string("Address changed: ") + (*stored ? stored : "(none)") + " -> 192.0.2.7\r\n");
  }
}

TEST(AddressChange, TheIpv6AddressCountsAsAChangeOfItsOwn) {
  Timeline t;
  t.source.current = {"192.0.2.2", "2001:db8::2"};
  t.watch.Start({"192.0.2.2", "2001:db8::2"}, 5);
  t.SetAddress("192.0.2.2", "2001:db8::7");
  t.Pass(30 * kSecond);
  ASSERT_EQ(t.Runs(), 1);
  EXPECT_EQ(t.reasons[0], "IPv6 address changed: 2001:db8::2 -> 2001:db8::7\r\n");
  t.EndRun(true);
  EXPECT_EQ(t.stored, std::vector<std::string>{"192.0.2.2|2001:db8::7"});
}

TEST(AddressChange, WithNothingSetUpToSendNoRunAndNoRetryFollow) {
  Timeline t;
  t.canSend = false;
  StartAt2(t);
  t.SetAddress("192.0.2.7");
  t.Pass(30 * kSecond);
  EXPECT_EQ(t.dueAt, -1);
  t.SetAddress("192.0.2.7");
  t.canSend = true;
  t.Pass(60 * kMinute);
  EXPECT_EQ(t.Runs(), 0);
}

TEST(AddressChange, OnlyASourceThatAnnouncesNothingIsAskedAtTheInterval) {
  struct Case {
    bool polling;
    int minutes;
    unsigned expectedMs;
  };
  for (const Case& c : std::vector<Case>{{false, 5, 0}, {true, 5, 300000}, {true, 0, 60000}, {true, 5000, 86400000}}) {
    Timeline t;
    t.source.polling = c.polling;
    t.watch.Start({}, c.minutes);
    EXPECT_EQ(t.intervalMs, c.expectedMs) << c.polling << " " << c.minutes;
    t.watch.Stop();
    EXPECT_EQ(t.intervalMs, 0u);
  }
}

TEST(AddressChange, AStoppedWatchIgnoresChangesAndTimers) {
  Timeline t;
  StartAt2(t);
  t.SetAddress("192.0.2.7");
  t.watch.Stop();
  EXPECT_EQ(t.dueAt, -1);
  const int reads = t.source.reads;
  t.SetAddress("192.0.2.9");
  t.watch.OnDueTimer();
  t.Pass(60 * kMinute);
  EXPECT_EQ(t.Runs(), 0);
  EXPECT_EQ(t.source.reads, reads);
}

}  // namespace
