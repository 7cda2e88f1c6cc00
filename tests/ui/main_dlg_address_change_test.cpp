// Publishing on an address change, with the real kernel: the window runs in a
// network namespace of the test's own, where the test adds and removes the
// addresses of a veth interface while a real FTP server on the namespace's
// loopback receives the pages. One run after the settle time with the new
// address in the page; flapping gives one run; a return gives none; a restart
// does not publish an unchanged address again; a change during a busy run
// waits for it; a failed upload is tried again at a growing interval until it
// succeeds. The settle time is shortened to 1.5 s through the watch's test
// setting; the rule's own timeline is tested in tests/schedule.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "notify/run/transfer_run.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/tray.h"
#include "schedule/address_change.h"
#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/loopback_listener.h"
#include "support/modal.h"
#include "support/own_network.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"
#include "ui/window_messages.h"

using platform::text::Sjis;

namespace {

const tests::OwnNetwork kNetwork;
constexpr unsigned kSettleMs = 1500;

std::string Ini(const std::string& section, const std::string& key) {
  return platform::GetPrivateProfileString(section, key, "", 200, ".\\TAVEK.INI");
}

// tv0 holds exactly this IPv4 address.
void SetAddress(const std::string& address) {
  ASSERT_TRUE(tests::Ip("-4 addr flush dev tv0"));
  if (!address.empty()) {
    ASSERT_TRUE(tests::Ip("addr add " + address + "/24 dev tv0"));
  }
}

// Lets the window work for ms.
void Work(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) platform::ProcessPendingMessages();
}

// The main window with FTP to the server, the page template "a.html" holding
// %IPADDRESS% (uploaded as "index.html", the first file's name), the icon in
// the notification area, and publishing on a change turned on, watching from
// the last published address in TAVEK.INI.
class ChangeWindow {
 public:
  explicit ChangeWindow(const std::string& server, bool turnOn = true) {
    tests::WriteFile("a.html", "addr=%IPADDRESS%\r\n");
    dlg = std::make_unique<CMainDlg>();
    dlg->ChangeWatch().SetSettleMs(kSettleMs);  // before the first reading has come back
    dlg->Create();
    EXPECT_TRUE(tests::WaitFor([&] { return dlg->GetDlgItem(1036).GetCount() > 0; })) << "no own address";
    SetCheck(1000, 1);
    Set(1007, server);
    Set(1008, "alice");
    Set(1009, "s3cret");
    Set(1015, "pub");
    Set(1010, "a.html");
    SetCheck(1016, 1);
    if (turnOn) {
      dlg->m_settings.m_bChangeCheck = 1;
      dlg->ApplyChangeCheck();  // as the advanced dialog's OK does
    }
  }
  ~ChangeWindow() {
    dlg->Run().Abandon();
    platform::CancelSocketsFor(dlg.get());
    platform::CancelLookupsFor(dlg.get());
    g_nTimeoutSec = 60;
  }
  void Set(int id, const std::string& text) { dlg->GetDlgItem(id).SetText(text); }
  void SetCheck(int id, int check) {
    dlg->GetDlgItem(id).SetCheck(check);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
  }
  bool WaitUntilIdle() {
    return tests::WaitFor([this] { return !dlg->Run().TransferBusy(); }, 30000);
  }
  std::unique_ptr<CMainDlg> dlg;
};

int Uploads(const tests::FtpServer& server) {
  const std::vector<std::string> commands = server.Commands();
  return static_cast<int>(std::count(commands.begin(), commands.end(), "stor"));
}

// Waits for the first upload and for the run's end.
bool PublishedOnce(ChangeWindow& w, const tests::FtpServer& server) {
  return tests::WaitFor([&] { return Uploads(server) >= 1; }, 20000) && w.WaitUntilIdle();
}

class AddressChangeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNetwork.Ready()) << kNetwork.Error();
    SetAddress("192.0.2.2");
    platform::WritePrivateProfileString("Last Published", "Address", "192.0.2.2", ".\\TAVEK.INI");
  }
  tests::CurrentDirectory cwd;
};

TEST_F(AddressChangeWindow, ANewAddressIsPublishedOnceAfterTheSettleTimeAndStored) {
  tests::FtpServer server;
  ChangeWindow w(server.address());
  Work(2 * kSettleMs);
  EXPECT_EQ(Uploads(server), 0) << "the published address is the current one";

  SetAddress("192.0.2.7");
  QElapsedTimer sinceChange;
  sinceChange.start();
  ASSERT_TRUE(PublishedOnce(w, server));
  EXPECT_GE(sinceChange.elapsed(), kSettleMs);
  EXPECT_EQ(server.File("index.html"), "addr=192.0.2.7\n");
  EXPECT_EQ(w.dlg->m_settings.m_strLog.rfind("Address changed: 192.0.2.2 -> 192.0.2.7\r\n", 0), 0u) << w.dlg->m_settings.m_strLog;
  EXPECT_EQ(platform::text::ToUtf8(w.dlg->GetDlgItem(1048).GetText()).substr(0, 12), "転送成功");
  Work(200);  // the run's end reaches the watch
  EXPECT_EQ(Ini("Last Published", "Address"), "192.0.2.7");
  EXPECT_EQ(Ini("Last Published", "Address6"), "");

  const std::string tip = platform::text::ToUtf8(platform::TrayTip(*w.dlg, 1));
  EXPECT_EQ(tip.rfind("TAVEK\n192.0.2.7\n転送成功 (", 0), 0u) << tip;
  EXPECT_EQ(platform::text::ToUtf8(platform::TrayLastMessage(*w.dlg, 1)), "TAVEK\n新しいアドレス 192.0.2.7 を公開しました。");

  Work(3 * kSettleMs);
  EXPECT_EQ(Uploads(server), 1);
}

TEST_F(AddressChangeWindow, FlappingWithinTheSettleTimeGivesOneRun) {
  tests::FtpServer server;
  ChangeWindow w(server.address());
  Work(300);
  for (const char* address : {"", "192.0.2.7", "", "192.0.2.9", "", "192.0.2.7"}) {
    SetAddress(address);
    Work(100);
  }
  ASSERT_TRUE(PublishedOnce(w, server));
  EXPECT_EQ(server.File("index.html"), "addr=192.0.2.7\n");
  Work(3 * kSettleMs);
  EXPECT_EQ(Uploads(server), 1);
}

TEST_F(AddressChangeWindow, AReturnToThePublishedAddressGivesNoRun) {
  tests::FtpServer server;
  ChangeWindow w(server.address());
  Work(300);
  SetAddress("192.0.2.5");
  Work(kSettleMs / 2);
  SetAddress("192.0.2.2");
  Work(3 * kSettleMs);
  EXPECT_EQ(Uploads(server), 0);
  EXPECT_FALSE(w.dlg->Run().TransferBusy());
}

TEST_F(AddressChangeWindow, ARestartDoesNotPublishAnUnchangedAddressAgain) {
  tests::FtpServer server;
  {
    ChangeWindow w(server.address());
    SetAddress("192.0.2.7");
    ASSERT_TRUE(PublishedOnce(w, server));
    Work(200);
    w.dlg->SaveSettings();  // the window's own save keeps the section
  }
  EXPECT_EQ(Ini("Last Published", "Address"), "192.0.2.7");
  EXPECT_EQ(Ini("Others Option", "Change Check"), "1");

  ChangeWindow again(server.address(), false);  // on from the settings file
  Work(3 * kSettleMs);
  EXPECT_EQ(Uploads(server), 1);
  SetAddress("192.0.2.8");  // and it still watches
  ASSERT_TRUE(tests::WaitFor([&] { return Uploads(server) == 2; }, 20000));
}

TEST_F(AddressChangeWindow, AChangeDuringABusyRunWaitsForItsEnd) {
  tests::FtpServer server;
  tests::LoopbackListener silent;  // accepts and never greets: the run stays busy
  ChangeWindow w("127.0.0.1:" + std::to_string(silent.port()));
  Work(300);
  w.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1018, BN_CLICKED), 0);
  ASSERT_TRUE(w.dlg->Run().TransferBusy());
  w.Set(1007, server.address());  // the next run goes to the real server

  SetAddress("192.0.2.7");
  Work(3 * kSettleMs);
  EXPECT_TRUE(w.dlg->Run().TransferBusy());
  EXPECT_EQ(Uploads(server), 0);

  w.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1018, BN_CLICKED), 0);  // the cancel
  ASSERT_TRUE(PublishedOnce(w, server));
  EXPECT_EQ(server.File("index.html"), "addr=192.0.2.7\n");
  EXPECT_NE(w.dlg->m_settings.m_strLog.find("Address changed: 192.0.2.2 -> 192.0.2.7"), std::string::npos);
}

TEST_F(AddressChangeWindow, AFailedUploadIsTriedAgainLaterAndTheTriesEndWithASuccess) {
  tests::FtpServer server;
  tests::LoopbackListener silent;  // never greets: each try ends by its time-out
  ChangeWindow w("127.0.0.1:" + std::to_string(silent.port()));
  g_nTimeoutSec = 1;
  Work(300);
  SetAddress("192.0.2.7");

  for (const int minutes : {1, 2}) {
    SCOPED_TRACE(minutes);
    // The try has failed once the next one is armed (the settle time is far shorter).
    ASSERT_TRUE(tests::WaitFor([&] { return w.dlg->TimerRemainingMs(TIMER_ADDRESS_DUE) > 10000; }, 20000));
    Work(200);
    const int remaining = w.dlg->TimerRemainingMs(TIMER_ADDRESS_DUE);
    EXPECT_GT(remaining, minutes * 60000 - 5000);
    EXPECT_LE(remaining, minutes * 60000);
    if (minutes == 1) {
      EXPECT_NE(w.dlg->m_settings.m_strLog.find("Address change not published; next try in 1 minute.\r\n"), std::string::npos)
          << w.dlg->m_settings.m_strLog;
      EXPECT_EQ(platform::text::ToUtf8(platform::TrayLastMessage(*w.dlg, 1)),
                "TAVEK\n新しいアドレス 192.0.2.7 を公開できませんでした。1 分後にもう一度試みます。");
    }
    EXPECT_EQ(Ini("Last Published", "Address"), "192.0.2.2");
    if (minutes == 2) w.Set(1007, server.address());  // the server is back
    w.dlg->SendMessage(WM_TIMER, TIMER_ADDRESS_DUE, 0);  // the time has come
    // A try against the real server may be over before the wait first looks.
    ASSERT_TRUE(tests::WaitFor([&] { return w.dlg->Run().TransferBusy() || Uploads(server) > 0; })) << "the next try started";
  }
  ASSERT_TRUE(PublishedOnce(w, server));
  Work(200);
  EXPECT_FALSE(w.dlg->IsTimerRunning(TIMER_ADDRESS_DUE));
  EXPECT_EQ(Ini("Last Published", "Address"), "192.0.2.7");
}

// With the public address chosen nothing announces a change: the watch asks
// the lookup at start and at each interval, and publishes what it finds.
TEST_F(AddressChangeWindow, APublicAddressIsAskedAtEachIntervalAndPublishedWhenItChanges) {
  tests::FtpServer server;
  auto echo = std::make_unique<tests::ServerProcess>("echo_server.py", std::vector<std::string>{"203.0.113.9"});
  ChangeWindow w(server.address(), false);
  w.dlg->m_settings.m_nAddressSource = 1;
  w.dlg->m_settings.m_strPublicMethods = "http";
  w.dlg->m_settings.m_strEchoUrl = "http://127.0.0.1:" + std::to_string(echo->port()) + "/";
  w.dlg->m_settings.m_nChangeInterval = 5;
  w.dlg->m_settings.m_bChangeCheck = 1;
  w.dlg->ApplyChangeCheck();
  ASSERT_TRUE(PublishedOnce(w, server));
  EXPECT_EQ(server.File("index.html"), "addr=203.0.113.9\n");
  Work(200);  // the run's end is stored when its posted message is handled
  EXPECT_EQ(Ini("Last Published", "Address"), "203.0.113.9");
  const int interval = w.dlg->TimerRemainingMs(TIMER_ADDRESS_INTERVAL);
  EXPECT_GT(interval, 5 * 60000 - 10000);
  EXPECT_LE(interval, 5 * 60000);

  w.dlg->SendMessage(WM_TIMER, TIMER_ADDRESS_INTERVAL, 0);  // unchanged: nothing to do
  Work(3 * kSettleMs);
  EXPECT_EQ(Uploads(server), 1);

  echo = std::make_unique<tests::ServerProcess>("echo_server.py", std::vector<std::string>{"203.0.113.10"});
  w.dlg->m_settings.m_strEchoUrl = "http://127.0.0.1:" + std::to_string(echo->port()) + "/";
  w.dlg->SendMessage(WM_TIMER, TIMER_ADDRESS_INTERVAL, 0);
  ASSERT_TRUE(tests::WaitFor([&] { return Uploads(server) == 2; }, 20000));
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(server.File("index.html"), "addr=203.0.113.10\n");
  EXPECT_NE(w.dlg->m_settings.m_strLog.find("Address changed: 203.0.113.9 -> 203.0.113.10"), std::string::npos) << w.dlg->m_settings.m_strLog;
  Work(200);
  EXPECT_EQ(Ini("Last Published", "Address"), "203.0.113.10");
}

TEST_F(AddressChangeWindow, WithTheSettingOffNothingIsPublishedOrStored) {
  tests::FtpServer server;
  ChangeWindow w(server.address(), false);
  SetAddress("192.0.2.7");
  Work(3 * kSettleMs);
  EXPECT_EQ(Uploads(server), 0);
  w.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1018, BN_CLICKED), 0);  // a manual run still publishes
  ASSERT_TRUE(PublishedOnce(w, server));
  Work(200);
  EXPECT_EQ(Ini("Last Published", "Address"), "192.0.2.2") << "the section is the watch's";
}

}  // namespace
