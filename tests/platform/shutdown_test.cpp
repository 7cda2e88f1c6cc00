// The power-off request against a mock systemd-logind (python3-dbusmock) on a
// private bus that the test names as the system bus.
#include "platform/shutdown.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/private_bus.h"
#include "support/temp_dir.h"

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kManagerPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";

// The calls the mock logged, without their time stamps ("PowerOff True").
std::vector<std::string> LoggedCalls(const std::string& log) {
  std::vector<std::string> calls;
  std::istringstream lines(tests::ReadFile(log));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    calls.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return calls;
}

class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) saved_ = old;
  }
  void TearDown() override {
    if (saved_) {
      setenv("DBUS_SYSTEM_BUS_ADDRESS", saved_->c_str(), 1);
    } else {
      unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
  }

  // A private bus with the mock logind on it, named as the system bus.
  void StartLogind(tests::PrivateBus& bus) {
    ASSERT_FALSE(bus.address().empty()) << bus.error();
    ASSERT_TRUE(bus.StartMock("logind", kLogind, Log())) << bus.error();
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str(), 1);
  }
  std::string Log() const { return dir_.file("logind-calls.log"); }

  tests::TempDir dir_;
  std::optional<std::string> saved_;
};

TEST_F(ShutdownTest, AsksLogindToPowerOffInteractively) {
  tests::PrivateBus bus;
  StartLogind(bus);
  std::string error;
  EXPECT_TRUE(platform::RequestPowerOff(&error)) << error;
  EXPECT_EQ(LoggedCalls(Log()), std::vector<std::string>{"PowerOff True"});
}

TEST_F(ShutdownTest, RefusalIsReportedWithItsReason) {
  tests::PrivateBus bus;
  StartLogind(bus);
  ASSERT_TRUE(bus.SetMockMethod(kLogind, kManagerPath, kManager, "PowerOff", "b",
                                "raise dbus.exceptions.DBusException('Interactive authentication required.', "
                                "name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')"))
      << bus.error();
  std::string error;
  EXPECT_FALSE(platform::RequestPowerOff(&error));
  EXPECT_NE(error.find("Interactive authentication required."), std::string::npos) << error;
  EXPECT_NE(error.find("InteractiveAuthorizationRequired"), std::string::npos) << error;
}

TEST_F(ShutdownTest, NoLogindOrNoBusGivesFalseWithTheReason) {
  tests::PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << bus.error();
  struct Case {
    std::string address;
    std::string reason;  // part of the error text
  };
  const Case cases[] = {
      {bus.address(), "org.freedesktop.login1"},                  // a bus without logind
      {"unix:path=" + dir_.file("no-such-socket"), "no-such-socket"},  // no bus at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", c.address.c_str(), 1);
    std::string error;
    EXPECT_FALSE(platform::RequestPowerOff(&error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
