// One clock minute: the registered programs read from the settings file and
// launched in section order, then the start and end notifications with the
// dial-up path and the rule for a run that is still busy.
#include "schedule/minute_handling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "schedule/time_number.h"
#include "schedule/window_state.h"
#include "support/temp_dir.h"

using platform::text::Sjis;
using schedule::ClockMinute;

namespace {

TEST(TimeNumber, ReadsTheLeadingNumberAsAtoiDoes) {
  struct Case {
    const char* text;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{"7", 7},
                                         {"07", 7},
                                         {"030", 30},
                                         {"7:30", 7},
                                         {"", 0},
                                         {"x", 0},
                                         {"ab12", 0},
                                         {"  12", 12},
                                         {"\t+5", 5},
                                         {"-3", -3},
                                         {"- 3", 0},
                                         {"12ab", 12},
                                         {"99999999999", 2147483647},
                                         {"-99999999999", -2147483647 - 1}}) {
    EXPECT_EQ(schedule::TimeNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(WindowState, TheThreeTextsMapToTheirShowCommandsAndNothingElseDoes) {
  EXPECT_EQ(schedule::ShowCommandFor(Sjis("通常のウィンドウ")), SW_SHOWNORMAL);
  EXPECT_EQ(schedule::ShowCommandFor(Sjis("最小化")), SW_SHOWMINIMIZED);
  EXPECT_EQ(schedule::ShowCommandFor(Sjis("最大化")), SW_SHOWMAXIMIZED);
  for (const std::string& other : {std::string(), Sjis("最小"), Sjis("最小化 "), std::string("1")}) {
    EXPECT_FALSE(schedule::ShowCommandFor(other).has_value()) << other;
  }
}

// Records what a minute asks of the main window, and the run state at each call.
class RecordingHost : public schedule::MinuteHost {
 public:
  // Whether a started run ends at once (nothing to send) or stays busy (a session runs).
  bool runEndsAtOnce = false;
  std::vector<std::string> calls;
  // The run state as the window's run and dial-up control hold it.
  int kind = 0;
  int busy = 0;
  int wait = 0;
  int rasConnected = 0;

  void Launch(const schedule::ProgramLaunch& p) override {
    calls.push_back("launch " + p.file + " [" + p.param + "] [" + p.dir + "] " + std::to_string(p.showCmd));
  }
  // As the run's start does: the cancel button, the kind, busy.
  void BeginRun(int kind) override {
    calls.push_back("cancel button");
    this->kind = kind;
    busy = 1;
  }
  bool RunBusy() const override { return busy != 0; }
  void WaitForDial() override { wait = 1; }
  bool DialupConnected() const override { return rasConnected != 0; }
  void EnableTransferButton(bool enable) override { calls.push_back(enable ? "enable" : "disable"); }
  void ToggleDialup() override { calls.push_back("dial" + State()); }
  void RunTransfer() override {
    calls.push_back("run" + State());
    if (runEndsAtOnce) busy = 0;
  }
  void AppendLog(std::string_view text) override { calls.push_back("log " + std::string(text)); }

 private:
  std::string State() const {
    return " kind=" + std::to_string(kind) + " busy=" + std::to_string(busy) + " wait=" + std::to_string(wait);
  }
};

class MinuteHandling : public ::testing::Test {
 protected:
  MinuteHandling() { ResetRunState(); }
  ~MinuteHandling() override { ResetRunState(); }
  void ResetRunState() {
    host.kind = 0;
    host.busy = 0;
    host.wait = 0;
    host.rasConnected = 0;
  }

  // A section of the settings file; window empty: "通常のウィンドウ".
  static std::string Section(int n, const std::string& hour, const std::string& minute, const std::string& file,
                             std::string window = "") {
    if (window.empty()) window = Sjis("通常のウィンドウ");
    return "[Application" + std::to_string(n) + "]\r\nName=n" + std::to_string(n) + "\r\nFile=" + file +
           "\r\nHour=" + hour + "\r\nMinute=" + minute + "\r\nParam=-p " + file + "\r\nDir=/d" + std::to_string(n) +
           "\r\nWindow=" + window + "\r\n";
  }
  void WriteSettings(const std::string& text) { tests::WriteFile(cwd.file("TAVEK.INI"), text); }

  std::vector<std::string> Handle(int hour, int minute) {
    host.calls.clear();
    schedule::HandleMinute(ClockMinute{hour, minute}, settings, host);
    return host.calls;
  }
  // The files launched in a minute.
  std::vector<std::string> Launched(int hour, int minute) {
    std::vector<std::string> files;
    for (const std::string& call : Handle(hour, minute)) {
      if (call.rfind("launch ", 0) == 0) files.push_back(call.substr(7, call.find(' ', 7) - 7));
    }
    return files;
  }

  tests::CurrentDirectory cwd;
  MainSettings settings;
  RecordingHost host;
};

TEST_F(MinuteHandling, AProgramLaunchesInTheMinuteItsNumbersName) {
  struct Case {
    const char* hour;
    const char* minute;
  };
  for (const Case& c : {Case{"7", "30"}, Case{"07", "030"}, Case{" 7", "30"}, Case{"7:45", "30abc"}}) {
    SCOPED_TRACE(std::string(c.hour) + "/" + c.minute);
    WriteSettings(Section(1, c.hour, c.minute, "/bin/prog"));
    EXPECT_EQ(Handle(7, 30),
              (std::vector<std::string>{"launch /bin/prog [-p /bin/prog] [/d1] " + std::to_string(SW_SHOWNORMAL)}));
    for (const ClockMinute other : {ClockMinute{7, 29}, ClockMinute{7, 31}, ClockMinute{19, 30}, ClockMinute{8, 30}}) {
      EXPECT_EQ(Launched(other.hour, other.minute), std::vector<std::string>{}) << other.hour << ":" << other.minute;
    }
  }
}

TEST_F(MinuteHandling, SectionsLaunchInOrderAndTheFirstEmptyHourEndsTheList) {
  WriteSettings(Section(1, "7", "30", "/one", Sjis("最大化")) + Section(2, "7", "30", "/two", Sjis("最小化")) +
                Section(3, "", "30", "/three") + Section(4, "7", "30", "/four"));
  EXPECT_EQ(Handle(7, 30), (std::vector<std::string>{
                               "launch /one [-p /one] [/d1] " + std::to_string(SW_SHOWMAXIMIZED),
                               "launch /two [-p /two] [/d2] " + std::to_string(SW_SHOWMINIMIZED),
                           }));
}

TEST_F(MinuteHandling, AnUnknownWindowStateLaunchesNothingAndTheScanGoesOn) {
  WriteSettings(Section(1, "7", "30", "/odd", "normal") + Section(2, "7", "30", "/ok"));
  EXPECT_EQ(Launched(7, 30), std::vector<std::string>{"/ok"});
}

TEST_F(MinuteHandling, AnHourWithoutDigitsCountsAsMidnight) {
  WriteSettings(Section(1, "x", "5", "/early") + Section(2, "10", "", "/ten"));
  EXPECT_EQ(Launched(0, 5), std::vector<std::string>{"/early"});
  EXPECT_EQ(Launched(10, 0), std::vector<std::string>{"/ten"});
  EXPECT_EQ(Launched(10, 5), std::vector<std::string>{});
}

TEST_F(MinuteHandling, WithTheTimerOffProgramsStillLaunchAndNothingIsNotified) {
  WriteSettings(Section(1, "7", "30", "/prog"));
  settings.m_bTimer = 0;
  settings.m_strStartHour = "7";
  settings.m_strStartMinute = "30";
  settings.m_strEndHour = "7";
  settings.m_strEndMinute = "30";
  EXPECT_EQ(Launched(7, 30), std::vector<std::string>{"/prog"});
  EXPECT_EQ(host.kind, 0);
  EXPECT_EQ(host.busy, 0);
}

TEST_F(MinuteHandling, TheStartNotificationRunsAtItsTimeEmptyFieldsMeaningMidnight) {
  settings.m_bTimer = 1;
  settings.m_strEndHour = "23";
  EXPECT_EQ(Handle(0, 0), (std::vector<std::string>{"cancel button", "disable", "enable", "run kind=1 busy=1 wait=0"}));
  ResetRunState();
  settings.m_strStartHour = "07";
  settings.m_strStartMinute = "5";
  EXPECT_EQ(Handle(0, 0), std::vector<std::string>{});
  EXPECT_EQ(Handle(7, 5), (std::vector<std::string>{"cancel button", "disable", "enable", "run kind=1 busy=1 wait=0"}));
}

TEST_F(MinuteHandling, TheEndNotificationRunsAtItsTimeLeavingTheButtonEnabledAsItWas) {
  settings.m_bTimer = 1;
  settings.m_strStartHour = "7";
  settings.m_strEndHour = "18";
  settings.m_strEndMinute = "45";
  settings.m_bRasTimer = 1;  // the end notification never dials
  EXPECT_EQ(Handle(18, 45), (std::vector<std::string>{"cancel button", "run kind=2 busy=1 wait=0"}));
}

TEST_F(MinuteHandling, TheStartDialsFirstWhenAskedAndTheEndWaitsForAnotherMinute) {
  settings.m_bTimer = 1;
  settings.m_bRasTimer = 1;
  settings.m_strStartHour = settings.m_strEndHour = "7";
  settings.m_strStartMinute = settings.m_strEndMinute = "30";
  EXPECT_EQ(Handle(7, 30), (std::vector<std::string>{"cancel button", "disable", "dial kind=1 busy=1 wait=1"}));
  EXPECT_EQ(host.kind, 1);

  // A connection that is already up needs no dial.
  ResetRunState();
  host.rasConnected = 1;
  host.runEndsAtOnce = true;
  EXPECT_EQ(Handle(7, 30), (std::vector<std::string>{"cancel button", "disable", "enable", "run kind=1 busy=1 wait=0",
                                                     "cancel button", "run kind=2 busy=1 wait=0"}));
  EXPECT_EQ(host.kind, 2);
}

TEST_F(MinuteHandling, ANotificationDueWhileARunIsBusyIsSkippedWithALogLine) {
  settings.m_bTimer = 1;
  settings.m_strStartHour = settings.m_strEndHour = "7";
  settings.m_strStartMinute = settings.m_strEndMinute = "30";

  // The start run is still busy when the end falls due in the same minute.
  EXPECT_EQ(Handle(7, 30), (std::vector<std::string>{"cancel button", "disable", "enable", "run kind=1 busy=1 wait=0",
                                                     "log " + std::string(schedule::kEndSkippedLine)}));
  EXPECT_EQ(host.kind, 1);

  // A run (or a dial) of its own in progress: neither notification starts.
  host.kind = 1;
  host.busy = 1;
  EXPECT_EQ(Handle(7, 30), (std::vector<std::string>{"log " + std::string(schedule::kStartSkippedLine),
                                                     "log " + std::string(schedule::kEndSkippedLine)}));
  EXPECT_EQ(host.kind, 1);
  EXPECT_EQ(host.busy, 1);
}

}  // namespace
