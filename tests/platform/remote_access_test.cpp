// The remote-access service against a scripted nmcli: terse output, which
// profiles are entries, the mapping of NetworkManager's states onto the dial
// states, the reports of a dial, hang-up, and registered message numbers.
#include "platform/remote_access.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialup/dial.h"
#include "platform/dialup/phonebook.h"
#include "platform/register_message.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/fake_nmcli.h"
#include "support/modal.h"

namespace {

using platform::text::Sjis;
using tests::FakeNmcli;

// Each test scripts a FakeNmcli, calls NextTurn so that no earlier reading answers for it, then
// calls the platform's Ras functions and compares what comes back. Dial reports arrive as messages
// at a Recorder, which keeps them for comparison. WaitFor turns the event loop until a condition
// holds or the time runs out, so reports and callbacks arrive only while a test waits. The fake is
// declared before the window that refers to it and so outlives it.
constexpr UINT kMessage = 0xC123;
constexpr UINT kConnected = platform::RASCS_Connected;
constexpr UINT kDisconnected = platform::RASCS_Disconnected;
const std::string kDevicePoll = "--terse --escape yes --fields GENERAL.DEVICE";

// Lets the readings of the last turn go, and the ended dials with them.
void NextTurn() {
  platform::ProcessPendingMessages();
  // Qt does not reliably run deleteLater from a plain processing of events outside a running loop,
  // so the deferred deletes are sent by hand. The null receiver covers every object of this
  // thread.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Report {
  UINT state;
  UINT error;
  bool upDone;  // whether `connection up` had ended when the report arrived
  bool operator==(const Report&) const = default;
};

// gtest finds this by argument lookup and prints a mismatch as numbers, for example {19, 4, 1},
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Report& r) {
  return out << "{" << r.state << ", " << r.error << ", " << r.upDone << "}";
}

// A window that records the dial's reports.
class Recorder : public platform::Window {
 public:
  explicit Recorder(const FakeNmcli& nmcli) : nmcli_(nmcli) {}
  // A dial may still be running when a test ends, and its next report would otherwise go to a
  // destroyed window.
  ~Recorder() override { platform::CancelDialNotificationsFor(this); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMessage) {
      // UpDone is sampled as the message arrives. Read after the dial, it could no longer tell
      // which reports came before `connection up` ended.
      reports.push_back({static_cast<UINT>(wParam), static_cast<UINT>(lParam), nmcli_.UpDone()});
    }
    return 0;
  }
  // An error ends a dial whatever its state, so {19, 4} is a last report while {19, 0} is not.
  // With no reports yet the dial counts as running.
  bool Ended() const {
    return !reports.empty() && (reports.back().error != 0 || reports.back().state == kConnected ||
                                reports.back().state == kDisconnected);
  }
  std::vector<Report> reports;

 private:
  const FakeNmcli& nmcli_;
};

// Lines in nmcli's terse form, with a colon or backslash inside a name escaped. Four of the six
// can be dialled: the Wi-Fi and Ethernet profiles are there to be left out.
const std::vector<std::string> kProfiles = {
    "Home Wi-Fi:aaaa-1:802-11-wireless",
    "My ISP\\:1:aaaa-2:pppoe",
    "Office VPN:aaaa-3:vpn",
    "Wired connection 1:aaaa-4:802-3-ethernet",
    "back\\\\slash:aaaa-5:gsm",
    "プロバイダ:aaaa-6:cdma",
};

TEST(TerseOutput, SplitsFieldsAndUndoesTheEscapes) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  // Escapes are read from left to right. In the fourth case the first backslash escapes the
  // second, so the colon after them still separates "two\" from "u". A lone backslash at the end
  // stays as it is.
  const Case cases[] = {
      {"a:b:c", {"a", "b", "c"}},
      {"My ISP\\:1:u:pppoe", {"My ISP:1", "u", "pppoe"}},
      {"back\\\\slash:u:gsm", {"back\\slash", "u", "gsm"}},
      {"two\\\\:u", {"two\\", "u"}},
      {"a::c", {"a", "", "c"}},
      {":", {"", ""}},
      {"", {""}},
      {"end\\", {"end\\"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::terse::Fields(c.line), c.fields) << c.line;

  using Lines = std::vector<std::string_view>;
  // A final newline ends the last line and does not begin another one.
  EXPECT_EQ(platform::terse::Lines("a\nb\n"), (Lines{"a", "b"}));
  // The carriage return goes with its newline, but a blank line in the middle is kept.
  EXPECT_EQ(platform::terse::Lines("a\r\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(platform::terse::Lines(""), Lines{});
}

TEST(ActivationProgress, MapsNetworkManagerStatesOntoDialStates) {
  // The level rises at 40, 70 and 80 and falls back to 0 from 110. States within one band, such as
  // 40 and 50, share a level, so passing between them gives a dial nothing new to report.
  const std::pair<int, int> devices[] = {{0, 0},  {20, 0}, {30, 0}, {40, 1},  {50, 1},  {60, 1},
                                         {70, 2}, {80, 3}, {90, 3}, {100, 3}, {110, 0}, {120, 0}};
  for (auto [state, level] : devices) EXPECT_EQ(platform::remote_access::LevelOfDeviceState(state), level) << state;
  // These words have no level 2: a connection followed only by its active state goes from 1
  // straight to 3.
  EXPECT_EQ(platform::remote_access::LevelOfActiveState("activating"), 1);
  EXPECT_EQ(platform::remote_access::LevelOfActiveState("activated"), 3);
  EXPECT_EQ(platform::remote_access::LevelOfActiveState("deactivating"), 0);
}

TEST(RegisteredMessages, SameNumberForTheSameNameWhateverItsCase) {
  const UINT dial = platform::RegisterWindowMessage("RasDialEvent");
  // Registered messages start at 0xC000, above the numbers that windows use for their own
  // messages.
  EXPECT_GE(dial, 0xC000u);
  EXPECT_EQ(platform::RegisterWindowMessage("RasDialEvent"), dial);
  EXPECT_EQ(platform::RegisterWindowMessage("RASDIALEVENT"), dial);
  const UINT other = platform::RegisterWindowMessage("SomethingElse");
  EXPECT_GE(other, 0xC000u);
  EXPECT_NE(other, dial);
  EXPECT_EQ(platform::RegisterWindowMessage(""), 0u);
}

TEST(RasPhonebook, ListsTheProfilesUsersDialInOrderWithTheirNamesInCp932) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  NextTurn();
  std::vector<std::string> names;
  ASSERT_EQ(platform::RasEnumEntries(names), 0u);
  // The names come back without their escapes, and the UTF-8 one is converted to CP932.
  EXPECT_EQ(names, (std::vector<std::string>{"My ISP:1", "Office VPN", "back\\slash", Sjis("プロバイダ")}));

  // The wired connection is put first to show that it is skipped and not merely cut off the end.
  // The VPN counts as a connection although it is still activating.
  nmcli.SetActive({"Wired connection 1:aaaa-4:802-3-ethernet:eth0:activated",
                   "Office VPN:aaaa-3:vpn:eth0:activating", "My ISP\\:1:aaaa-2:pppoe:ppp0:activated"});
  std::vector<platform::RasConnection> active;
  ASSERT_EQ(platform::RasEnumConnections(active), 0u);
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].entryName, "Office VPN");
  EXPECT_EQ(active[1].entryName, "My ISP:1");
  // Zero must stay free to mean no connection, since RasHangUp rejects it.
  EXPECT_NE(active[0].handle, 0u);
  EXPECT_NE(active[0].handle, active[1].handle);

  // The same handle for the same profile, reading after reading.
  NextTurn();
  std::vector<platform::RasConnection> again;
  ASSERT_EQ(platform::RasEnumConnections(again), 0u);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].handle, active[1].handle);
}

TEST(RasPhonebook, OneReadingServesTheCallsOfOneTurn) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  NextTurn();
  std::vector<std::string> names;
  platform::RasEnumEntries(names);
  // The script changes within the same turn, so the next call must still give the four old
  // entries. It refills the vector and does not append, or the size would be 8.
  nmcli.SetProfiles({});
  platform::RasEnumEntries(names);
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(nmcli.CountCalls("--terse --escape yes --fields NAME,UUID,TYPE connection show"), 1);

  NextTurn();
  platform::RasEnumEntries(names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(nmcli.CountCalls("--terse --escape yes --fields NAME,UUID,TYPE connection show"), 2);
}

TEST(RasPhonebook, AReadingOffTheGuiThreadServesItsDoneInOrderAndNotAWindowThatWent) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  nmcli.SetActive({"My ISP\\:1:aaaa-2:pppoe:ppp0:activated"});
  NextTurn();
  platform::Window window;
  auto gone = std::make_unique<platform::Window>();
  std::vector<std::string> done;
  platform::RasReadPhonebook(&window, [&] {
    // What nmcli says now is not read: the reading serves these.
    nmcli.SetProfiles({});
    nmcli.SetActive({});
    std::vector<std::string> names;
    EXPECT_EQ(platform::RasEnumEntries(names), 0u);
    EXPECT_EQ(names.size(), 4u);
    std::vector<platform::RasConnection> active;
    EXPECT_EQ(platform::RasEnumConnections(active), 0u);
    // A failed ASSERT leaves only this lambda. "first" is then not recorded, and the wait below
    // fails too.
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].entryName, "My ISP:1");
    done.push_back("first");
  });
  platform::RasReadPhonebook(gone.get(), [&] { done.push_back("gone"); });
  platform::RasReadPhonebook(&window, [&] { done.push_back("second"); });
  EXPECT_TRUE(done.empty());  // nothing before control returns to the event loop
  // The cancel comes while the pointer still names a live window. The reading itself goes on for
  // the other two callbacks.
  platform::CancelDialNotificationsFor(gone.get());
  gone.reset();
  ASSERT_TRUE(tests::WaitFor([&] { return done.size() == 2; }, 10000));
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
}

TEST(RasPhonebook, ReportsWhyItCannotBeRead) {
  // Starts filled, to show that a failed reading empties the caller's list.
  std::vector<std::string> names{"stale"};
  {
    FakeNmcli nmcli;
    // nmcli's own exit status, here 8, is passed on as the error. A missing or stalled nmcli has
    // no status to pass on and gets a code of its own.
    nmcli.Fail(8, "NetworkManager is not running.");
    NextTurn();
    EXPECT_EQ(platform::RasEnumEntries(names), 8u);
    EXPECT_TRUE(names.empty());
    std::vector<platform::RasConnection> active{{1, "stale"}};
    EXPECT_EQ(platform::RasEnumConnections(active), 8u);
    EXPECT_TRUE(active.empty());
  }
  {
    FakeNmcli missing{FakeNmcli::Missing{}};
    NextTurn();
    EXPECT_EQ(platform::RasEnumEntries(names), platform::RAS_ERROR_NO_NMCLI);
  }
  {
    FakeNmcli nmcli;
    nmcli.Stall();
    NextTurn();
    EXPECT_EQ(platform::RasEnumEntries(names), platform::RAS_ERROR_STALLED);
  }
}

// Dials "My ISP:1" (or the VPN) through the steps and waits for its last report.
std::vector<Report> DialThrough(const std::vector<std::string>& steps, const std::string& entry = "My ISP:1") {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  nmcli.SetActivation(steps);
  NextTurn();
  Recorder window(nmcli);
  platform::HRASCONN handle = 0;
  // EXPECT and not ASSERT, because gtest's ASSERT cannot be used in a function that returns a
  // value. After a timeout the reports so far are returned and the caller's comparison shows what
  // is missing.
  EXPECT_EQ(platform::RasDial(entry, &window, kMessage, handle), 0u);
  EXPECT_NE(handle, 0u);
  EXPECT_TRUE(tests::WaitFor([&] { return window.Ended(); }, 10000));
  return window.reports;
}

TEST(RasDial, ReportsEachStateAsTheActivationPassesIt) {
  struct Case {
    const char* what;
    std::string entry;
    std::vector<std::string> steps;
    std::vector<Report> reports;
  };
  // Levels 1, 2 and 3 are reported as 19, 14 and 21. The modem's step from 40 to 50 stays at level
  // 1 and adds no report. The VPN jumps from level 1 to connected, so the skipped 14 and 21 are
  // made up in order before the last report, all after `connection up` ended. A failure repeats
  // the last state reached with the error beside it, as in {19, 4}, or RASCS_OpenPort if none was
  // reached.
  const Case cases[] = {
      {"a modem through its device states",
       "My ISP:1",
       {"device ttyUSB0 40", "device ttyUSB0 50", "device ttyUSB0 70", "device ttyUSB0 80", "connected"},
       {{19, 0, false}, {14, 0, false}, {21, 0, false}, {kConnected, 0, true}}},
      {"a VPN: activating, then the rest with the connection",
       "Office VPN",
       {"activating", "connected"},
       {{19, 0, false}, {14, 0, true}, {21, 0, true}, {kConnected, 0, true}}},
      {"an activation that fails while authenticating reports nmcli's exit status",
       "My ISP:1",
       {"device ttyUSB0 50", "fail 4 The PPP peer refused the password."},
       {{19, 0, false}, {19, 4, true}}},
      {"a failure before any progress",
       "My ISP:1",
       {"fail 3 Timeout expired (90 seconds)"},
       {{platform::RASCS_OpenPort, 3, true}}},
      {"nmcli dying of a signal", "My ISP:1", {"crash"}, {{platform::RASCS_OpenPort, platform::RAS_ERROR_CRASHED, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DialThrough(c.steps, c.entry), c.reports);
  }
}

TEST(RasDial, AnEntryThatIsNotInThePhonebookIsNotDialled) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  NextTurn();
  Recorder window(nmcli);
  // Starts at 7 to show that a refused dial sets the handle to zero. The profile exists but is of
  // a kind that is not an entry.
  platform::HRASCONN handle = 7;
  EXPECT_EQ(platform::RasDial("Wired connection 1", &window, kMessage, handle), platform::RAS_ERROR_NO_ENTRY);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(nmcli.CountCalls("--wait"), 0);
}

TEST(RasDial, WatchesTheConnectionUntilItDrops) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  nmcli.SetActivation({"device ttyUSB0 70", "connected"});
  NextTurn();
  Recorder window(nmcli);
  platform::HRASCONN handle = 0;
  ASSERT_EQ(platform::RasDial("back\\slash", &window, kMessage, handle), 0u);
  ASSERT_TRUE(tests::WaitFor([&] { return window.Ended(); }, 10000));
  // Ended is also true after a failure, so the state is checked before the test relies on a
  // connection.
  ASSERT_EQ(window.reports.back().state, kConnected);

  // The active connection carries the dial's handle.
  NextTurn();
  std::vector<platform::RasConnection> active;
  ASSERT_EQ(platform::RasEnumConnections(active), 0u);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].handle, handle);

  nmcli.SetActive({});
  ASSERT_TRUE(tests::WaitFor([&] { return window.reports.back().state == kDisconnected; }, 10000));
  // The drop must be reported once, not again at each later watch.
  const std::size_t count = window.reports.size();
  tests::WaitFor([] { return false; }, 2500);  // past the next watch
  EXPECT_EQ(window.reports.size(), count);
}

TEST(RasHangUp, TakesTheConnectionDownAndEndsTheDialsReports) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  // The repeated state keeps the activation busy without new reports, so the hang-up falls in the
  // middle of the dial.
  nmcli.SetActivation({"device ttyUSB0 50", "device ttyUSB0 50", "device ttyUSB0 50", "connected"});
  NextTurn();
  Recorder window(nmcli);
  platform::HRASCONN handle = 0;
  ASSERT_EQ(platform::RasDial("My ISP:1", &window, kMessage, handle), 0u);
  ASSERT_TRUE(tests::WaitFor([&] { return !window.reports.empty(); }));

  EXPECT_EQ(platform::RasHangUp(handle), 0u);
  // RasHangUp returns before nmcli has necessarily run, so the command is waited for. It names the
  // profile by its UUID.
  EXPECT_TRUE(tests::WaitFor([&] { return nmcli.CountCalls("connection down uuid aaaa-2") == 1; }));
  const int polls = nmcli.CountCalls(kDevicePoll);
  tests::WaitFor([] { return false; }, 600);
  EXPECT_EQ(nmcli.CountCalls(kDevicePoll), polls);
  // The caller asked for the hang-up, so the window gets neither a disconnected state nor an error
  // for it.
  EXPECT_EQ(window.reports, (std::vector<Report>{{19, 0, false}}));

  EXPECT_EQ(platform::RasHangUp(0), platform::RAS_ERROR_INVALID_HANDLE);
  EXPECT_EQ(platform::RasHangUp(123456), platform::RAS_ERROR_INVALID_HANDLE);
}

TEST(RasDial, AWindowThatGoesGetsNoMoreReports) {
  FakeNmcli nmcli;
  nmcli.SetProfiles(kProfiles);
  nmcli.SetActivation({"device ttyUSB0 50", "device ttyUSB0 70", "connected"});
  NextTurn();
  auto window = std::make_unique<Recorder>(nmcli);
  platform::HRASCONN handle = 0;
  ASSERT_EQ(platform::RasDial("My ISP:1", window.get(), kMessage, handle), 0u);
  // The first report shows that the dial is under way before its window goes.
  ASSERT_TRUE(tests::WaitFor([&] { return !window->reports.empty(); }));
  window.reset();  // cancels its reports
  // The dial has ended: its polls stop (NetworkManager's activation goes on).
  const int polls = nmcli.CountCalls(kDevicePoll);
  tests::WaitFor([] { return false; }, 600);
  EXPECT_EQ(nmcli.CountCalls(kDevicePoll), polls);
  // Lets the ended dial be deleted while the fake nmcli still exists.
  NextTurn();
}

}  // namespace
