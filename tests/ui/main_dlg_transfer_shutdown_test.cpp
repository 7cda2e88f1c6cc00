// The shutdown after an end notification: the settings saved, then PowerOff
// asked of systemd-logind (a mock on a private bus named as the system bus);
// a refusal leaves the program running with a log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/text.h"
#include "support/ftp_server.h"
#include "support/private_bus.h"
#include "support/transfer_window.h"

namespace {

using platform::text::Sjis;
using tests::TransferWindow;

constexpr char kLogind[] = "org.freedesktop.login1";

class TransferShutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(bus_.address().empty()) << bus_.error();
    ASSERT_TRUE(bus_.StartMock("logind", kLogind, calls_.file("calls"))) << bus_.error();
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().c_str(), 1);
  }
  void TearDown() override { unsetenv("DBUS_SYSTEM_BUS_ADDRESS"); }

  // A run of the kind (1 start, 2 end notification) as the scheduler starts it,
  // with "Shutdown" 1, to its end.
  void Run(TransferWindow& w, int kind) {
    tests::WriteFile(w.cwd.file("TAVEK.INI"), "[Extend Option]\r\nShutdown=1\r\n");
    tests::WriteFile(w.cwd.file("end.html"), "end");
    w.SetFtp(server_.address(), "", "alice", "s3cret");
    w.SetText(1014, "end.html");
    w.SetText(1010, "end.html");
    w.dlg.UpdateData(TRUE);
    w.Run().BeginRun(kind);
    w.dlg.RunTransfer();
    ASSERT_TRUE(w.WaitUntilIdle());
    ASSERT_EQ(w.Status(), "転送成功");
  }
  bool PowerOffAsked() const { return tests::ReadFile(calls_.file("calls")).find("PowerOff True") != std::string::npos; }

  tests::PrivateBus bus_;
  tests::TempDir calls_;
  tests::FtpServer server_;
};

TEST_F(TransferShutdown, AnEndNotificationSavesTheSettingsAndAsksForThePowerOff) {
  TransferWindow w;
  Run(w, 2);
  EXPECT_TRUE(PowerOffAsked());
  const std::string saved = tests::ReadFile(w.cwd.file("TAVEK.INI"));
  EXPECT_NE(saved.find("HTML filename2=end.html"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Shutdown=1"), std::string::npos);  // what the program does not write stays
}

TEST_F(TransferShutdown, AStartNotificationOrManualTransferNeverShutsDown) {
  TransferWindow w;
  Run(w, 1);
  EXPECT_FALSE(PowerOffAsked());
}

TEST_F(TransferShutdown, ARefusalIsLoggedAndTheProgramGoesOn) {
  ASSERT_TRUE(bus_.SetMockMethod(kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PowerOff",
                                 "b",
                                 "raise dbus.exceptions.DBusException('Not allowed.', "
                                 "name='org.freedesktop.DBus.Error.AccessDenied')"))
      << bus_.error();
  TransferWindow w;
  Run(w, 2);
  const std::string log = w.Log();
  EXPECT_NE(log.find("Shutdown refused!! "), std::string::npos) << log;
  EXPECT_NE(log.find("Not allowed."), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  EXPECT_FALSE(w.Run().TransferBusy());
}

}  // namespace
