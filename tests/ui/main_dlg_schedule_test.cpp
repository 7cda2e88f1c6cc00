// The main window's minute tick (timer 1): registered programs really started
// at their minute, each minute once across late and double ticks, and the
// notifications started from the settings the controls hold at the tick.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <chrono>
#include <filesystem>
#include <memory>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/remote_access.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/tray.h"
#include "schedule/minute_handling.h"
#include "support/fake_adapters.h"
#include "support/fake_clock.h"
#include "support/fake_nmcli.h"
#include "support/marker_program.h"
#include "support/modal.h"
#include "support/sound_capture.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

class MainDlgSchedule : public ::testing::Test {
 protected:
  MainDlgSchedule() {
    ResetRunState();
    std::filesystem::create_directories(work);
  }
  ~MainDlgSchedule() override {
    if (window) platform::CancelDialNotificationsFor(window.get());
    window.reset();
    ResetRunState();
  }
  void ResetRunState() {
    if (window) window->Run().Abandon();
    g_bRasConnected = 0;
  }

  // A section starting program at hour:minute.
  std::string Section(int n, const std::string& program, const std::string& hour, const std::string& minute,
                      const std::string& param = "", const std::string& window = Sjis("通常のウィンドウ")) {
    tests::InstallMarkerProgram(program);
    return "[Application" + std::to_string(n) + "]\r\nName=p" + std::to_string(n) + "\r\nFile=" +
           platform::text::FromUtf8(program) + "\r\nHour=" + hour + "\r\nMinute=" + minute + "\r\nParam=" + param +
           "\r\nDir=" + platform::text::FromUtf8(work) + "\r\nWindow=" + window + "\r\n";
  }
  // The window with these settings (loaded when it is made), once its own
  // address list has arrived.
  void Open(const std::string& settings) {
    tests::WriteFile(cwd.file("TAVEK.INI"), settings);
    window = std::make_unique<CMainDlg>();
    window->Create();
    ASSERT_TRUE(tests::WaitFor([&] { return dlg().GetDlgItem(1036).GetCount() > 0; }));
  }
  CMainDlg& dlg() { return *window; }
  void Tick() { dlg().SendMessage(WM_TIMER, TIMER_MINUTE, 0); }
  std::size_t Runs(const std::string& program) { return tests::MarkerRuns(program).size(); }
  void SetCheck(int id, int check) {
    dlg().GetDlgItem(id).SetCheck(check);
    dlg().SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
  }

  tests::CurrentDirectory cwd;
  tests::TempDir other;
  tests::FakeAdapters adapters{{"192.168.10.5"}};
  const std::string work = other.file("作業");
  std::unique_ptr<CMainDlg> window;
};

// The minute timer follows the clock: the first tick comes just after the
// next minute boundary, and each tick is re-armed to the following one.
TEST_F(MainDlgSchedule, TheMinuteTickFollowsTheClocksMinutes) {
  tests::FakeClock clock(7, 59, 30);
  Open("");
  const int first = dlg().TimerRemainingMs(TIMER_MINUTE);
  EXPECT_GT(first, 29000);
  EXPECT_LE(first, 30050);
  clock.SetWall(8, 0, 0);
  Tick();
  const int next = dlg().TimerRemainingMs(TIMER_MINUTE);
  EXPECT_GT(next, 59000);
  EXPECT_LE(next, 60050);
}

// The timer itself, not a sent tick: a program set for 08:00 starts as soon
// as the clock's minute begins, and the next tick is a minute on.
TEST_F(MainDlgSchedule, TheTimerFiresJustAfterTheMinuteBegins) {
  const std::string at8 = other.file("at8");
  tests::FakeClock clock(7, 59, 59);
  Open(Section(1, at8, "8", "0"));
  const int first = dlg().TimerRemainingMs(TIMER_MINUTE);
  EXPECT_LE(first, 1050);
  clock.SetWall(8, 0, 0);  // where the clock stands when the timer fires
  const auto armed = std::chrono::steady_clock::now();
  ASSERT_TRUE(tests::WaitForMarkerRuns(at8, 1));
  EXPECT_LT(std::chrono::steady_clock::now() - armed, std::chrono::milliseconds(first + 1000));
  EXPECT_GT(dlg().TimerRemainingMs(TIMER_MINUTE), 58000);
}

TEST_F(MainDlgSchedule, TheTickStartsTheProgramsDueWithTheirWordsInTheirDirectory) {
  const std::string first = other.file("first"), second = other.file("second"), odd = other.file("odd");
  tests::FakeClock clock(7, 30, 40);
  Open(Section(1, first, "07", "030", "-n 'two words' $HOME") + Section(2, odd, "7", "30", "", "minimised") +
       Section(3, second, "7", "30", "", Sjis("最小化")));
  Tick();
  EXPECT_EQ(dlg().GetDlgItem(1036).GetCount(), 0);  // emptied for the refresh that the tick started
  ASSERT_TRUE(tests::WaitForMarkerRuns(first, 1));
  ASSERT_TRUE(tests::WaitForMarkerRuns(second, 1));
  const tests::MarkerRun run = tests::MarkerRuns(first).at(0);
  EXPECT_EQ(run.args, (std::vector<std::string>{"-n", "two words", "$HOME"}));
  EXPECT_EQ(run.cwd, work);
  tests::WaitFor([] { return false; }, 300);
  EXPECT_EQ(Runs(odd), 0u);  // a window state outside the three
}

TEST_F(MainDlgSchedule, EachMinuteIsHandledOnceAcrossDoubleAndLateTicks) {
  const std::string at30 = other.file("at30"), at31 = other.file("at31"), at32 = other.file("at32"),
                    at34 = other.file("at34");
  tests::FakeClock clock(7, 30, 5);
  Open(Section(1, at30, "7", "30") + Section(2, at31, "7", "31") + Section(3, at32, "7", "32") +
       Section(4, at34, "7", "34"));
  Tick();
  clock.Advance(50);  // a second tick in 7:30
  Tick();
  clock.Advance(67);  // 7:32:02: the tick of 7:31 came late
  Tick();
  clock.Advance(30);
  clock.JumpWall(60);  // a suspend: 7:33 is never seen
  clock.Advance(30);   // 7:34:02
  Tick();
  for (const std::string& p : {at30, at31, at32, at34}) ASSERT_TRUE(tests::WaitForMarkerRuns(p, 1)) << p;
  tests::WaitFor([] { return false; }, 300);
  for (const std::string& p : {at30, at31, at32, at34}) EXPECT_EQ(Runs(p), 1u) << p;
}

TEST_F(MainDlgSchedule, TheStartNotificationUsesTheTimesTypedIntoTheWindow) {
  tests::FakeClock clock(6, 15, 0);
  Open("");
  SetCheck(1013, 1);  // typed, not saved
  dlg().GetDlgItem(1019).SetText("06");
  dlg().GetDlgItem(1020).SetText("15");
  Tick();
  EXPECT_EQ(dlg().Run().NotifyKind(), 1);
  EXPECT_TRUE(dlg().GetDlgItem(1018).IsEnabled());

  // With the timer option off nothing is notified.
  ResetRunState();
  SetCheck(1013, 0);
  dlg().GetDlgItem(1019).SetText("06");
  dlg().GetDlgItem(1020).SetText("16");
  clock.Advance(60);
  Tick();
  EXPECT_EQ(dlg().Run().NotifyKind(), 0);
}

TEST_F(MainDlgSchedule, AStartThatDialsFirstLeavesTheEndOfTheSameMinuteAlone) {
  tests::FakeClock clock(8, 0, 30);
  Open("[Others Option]\r\nTimer Check=1\r\nRAS Check=1\r\nTime hour=8\r\nTime minute=0\r\n"
       "Time hour2=8\r\nTime minute2=0\r\n");
  Tick();
  EXPECT_EQ(dlg().Run().NotifyKind(), 1);   // no end notification over it
  EXPECT_TRUE(dlg().Run().WaitsForDial());  // the run stays started until the dial's outcome or a cancel
  EXPECT_EQ(dlg().GetDlgItem(1021).GetText(), "");  // the end was not looked at, not even skipped
}

TEST_F(MainDlgSchedule, AStartWhoseDialFailsEndsSoThatTheEndAndTheNextDayRun) {
  tests::SoundCapture capture;
  tests::FakeNmcli nmcli;
  nmcli.SetProfiles({"ISP A:u1:gsm"});
  nmcli.SetActivation({"device cdc-wdm0 50", "fail 4 The line is busy."});
  tests::FakeClock clock(8, 0, 30);
  Open("[Others Option]\r\nTimer Check=1\r\nRAS Check=1\r\nTasktray Check=1\r\nTime hour=8\r\n"
       "Time minute=0\r\nTime hour2=8\r\nTime minute2=5\r\n");
  ASSERT_TRUE(tests::WaitFor([&] { return dlg().GetDlgItem(1045).GetCount() > 0; }, 10000));
  Tick();
  EXPECT_FALSE(dlg().GetDlgItem(1018).IsEnabled());  // waiting for the dial
  ASSERT_TRUE(tests::WaitFor([&] { return !dlg().Run().TransferBusy(); }, 10000));
  EXPECT_FALSE(dlg().Run().WaitsForDial());
  EXPECT_EQ(dlg().GetDlgItem(1018).GetText(), Sjis("手動転送"));
  EXPECT_TRUE(dlg().GetDlgItem(1018).IsEnabled());
  const std::string log = dlg().GetDlgItem(1021).GetText();
  EXPECT_NE(log.find("Start notification not sent: the dial-up failed "
                     "(NetworkManager could not activate the connection).\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(platform::TrayIconResource(dlg(), 1), 146);
  platform::WaitForSounds();
  EXPECT_TRUE(capture.Played());

  // The end notification runs at its time, and so does the next day's start.
  clock.Advance(5 * 60);
  Tick();
  EXPECT_EQ(dlg().Run().NotifyKind(), 2);
  nmcli.SetActivation({"connected"});
  clock.Advance(24 * 3600 - 5 * 60);
  Tick();
  EXPECT_EQ(dlg().Run().NotifyKind(), 1);
  EXPECT_TRUE(tests::WaitFor([&] { return nmcli.CountCalls("--wait 90 connection up uuid u1") == 2; }, 10000));
  EXPECT_TRUE(tests::WaitFor([&] { return dlg().GetDlgItem(1018).IsEnabled(); }, 10000));  // the dial connected
  EXPECT_EQ(dlg().GetDlgItem(1021).GetText().find("skipped"), std::string::npos);
}

TEST_F(MainDlgSchedule, ANotificationDueWhileARunIsBusyIsSkippedAndLogged) {
  tests::FakeClock clock(18, 0, 10);
  Open("[Others Option]\r\nTimer Check=1\r\nTime hour2=18\r\nTime minute2=0\r\n");
  dlg().Run().BeginRun(1);
  dlg().Run().WaitForDial();  // busy, without a step
  Tick();
  EXPECT_EQ(dlg().Run().NotifyKind(), 1);
  EXPECT_EQ(dlg().GetDlgItem(1021).GetText(), schedule::kEndSkippedLine);
}

TEST_F(MainDlgSchedule, Button1053RunsTheProgramListDialog) {
  Open("");
  QString title;
  tests::WhenModal<QWidget>([&title](QWidget* w) {
    title = w->windowTitle();
    w->close();  // the close box: Cancel
  });
  dlg().SendMessage(WM_COMMAND, MAKEWPARAM(1053, BN_CLICKED), 0);
  EXPECT_EQ(title, QString::fromUtf8("外部ｱﾌﾟﾘ登録"));
  EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), "");
}

}  // namespace
