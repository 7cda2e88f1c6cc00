// One instance per application name, with real processes of the program as
// the other instances.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/activation.h"
#include "platform/instance.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"

namespace {

using Instance = tests::ProgramInstance;
using tests::WaitFor;

const std::string kProgram = tests::ProgramPath();

std::string CopyAs(const tests::TempDir& dir, const std::string& name) { return tests::CopyProgramAs(dir, name); }

// The program's instance files for its settings directory work.
std::string InstanceFile(const tests::TempDir& runtime, const tests::TempDir& work, bool socket) {
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const platform::SingleInstance instance("tavek", work.path());
  return socket ? instance.SocketPath() : instance.LockPath();
}

TEST(SingleInstance, ASecondStartEndsAtOnceAndTheFirstRunsOn) {
  tests::TempDir runtime, work;
  Instance first(kProgram, runtime, work);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(InstanceFile(runtime, work, true)); }));
  Instance second(kProgram, runtime, work);
  EXPECT_TRUE(second.EndsWithin(5000));
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(first.Running());
}

TEST(SingleInstance, ASecondStartAsksTheFirstToComeToTheFront) {
  // This test process plays the first instance of an application named "tavekfront".
  tests::TempDir runtime, work, bin;
  const std::string program = CopyAs(bin, "tavekfront");
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  platform::SingleInstance first("tavekfront", work.path());
  ASSERT_TRUE(first.Acquire());
  int activations = 0;
  first.Listen([&] { ++activations; });
  Instance second(program, runtime, work);
  EXPECT_TRUE(WaitFor([&] { return activations == 1; }));
  EXPECT_TRUE(second.EndsWithin(5000));
  EXPECT_EQ(activations, 1);
}

// The first instance busy (its loop not running) until the second start has
// given up waiting and ended: the request that came whole is heard all the same.
TEST(SingleInstance, AFirstInstanceBusyUntilTheSecondStartHasEndedStillComesToTheFront) {
  tests::TempDir runtime, work, bin;
  const std::string program = CopyAs(bin, "tavekbusy");
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  platform::SingleInstance first("tavekbusy", work.path());
  ASSERT_TRUE(first.Acquire());
  int activations = 0;
  first.Listen([&] { ++activations; });
  Instance second(program, runtime, work);
  ASSERT_TRUE(second.EndsWithin(5000));  // runs no event of this process
  EXPECT_TRUE(WaitFor([&] { return activations == 1; }));
}

// On Wayland only a token from the compositor lets a window take the focus: a
// second start passes its own (XDG_ACTIVATION_TOKEN) to the first, which keeps
// it for its activation; a token that could not be passed on is not sent.
TEST(SingleInstance, ASecondStartHandsItsActivationTokenToTheFirst) {
  const struct {
    const char* token;
    const char* kept;
  } cases[] = {{"weston-1234_abc", "weston-1234_abc"}, {"two words", ""}};
  for (const auto& c : cases) {
    tests::TempDir runtime, work, bin;
    const std::string program = CopyAs(bin, "tavektoken");
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    unsetenv("XDG_ACTIVATION_TOKEN");
    platform::SingleInstance first("tavektoken", work.path());
    ASSERT_TRUE(first.Acquire());
    int activations = 0;
    first.Listen([&] { ++activations; });
    setenv("XDG_ACTIVATION_TOKEN", c.token, 1);
    Instance second(program, runtime, work);
    unsetenv("XDG_ACTIVATION_TOKEN");  // the second start has it; this process not
    EXPECT_TRUE(WaitFor([&] { return activations == 1; })) << c.token;
    EXPECT_TRUE(second.EndsWithin(5000));
    EXPECT_EQ(platform::PendingActivationToken(), c.kept) << c.token;
    // Kept by the program, not in the environment its own children inherit.
    EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr) << c.token;
  }
}

TEST(SingleInstance, ALockLeftByAKilledInstanceDoesNotBlock) {
  tests::TempDir runtime, work;
  Instance first(kProgram, runtime, work);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(InstanceFile(runtime, work, true)); }));
  first.Kill();
  ASSERT_TRUE(std::filesystem::exists(InstanceFile(runtime, work, false)));  // left behind
  Instance next(kProgram, runtime, work);
  EXPECT_FALSE(next.EndsWithin(1500));
  EXPECT_TRUE(next.Running());
}

TEST(SingleInstance, CopiesUnderDifferentNamesDoNotExcludeEachOther) {
  tests::TempDir runtime, work, bin;
  Instance first(kProgram, runtime, work);
  Instance other(CopyAs(bin, "tavek2"), runtime, work);
  EXPECT_FALSE(other.EndsWithin(1500));
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(other.Running());
}

// The lock is the settings directory's too: a resident for each directory.
TEST(SingleInstance, EachSettingsDirectoryHasAnInstanceOfItsOwn) {
  tests::TempDir runtime, work, otherWork;
  Instance first(kProgram, runtime, work);
  Instance other(kProgram, runtime, otherWork);
  // The first holds its directory's lock before the second start of that directory.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(InstanceFile(runtime, work, true)); }));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(InstanceFile(runtime, otherWork, true)); }));
  Instance again(kProgram, runtime, work);
  EXPECT_TRUE(again.EndsWithin(10000));
  EXPECT_FALSE(other.EndsWithin(500));
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(other.Running());
}

}  // namespace

namespace {

// On a desktop without a notification area there is no icon to bring back a
// window hidden in notification-area mode: it starts shown, and a second start
// leaves it shown.
TEST(SingleInstance, WithoutANotificationAreaTheWindowStartsShownAndStaysSo) {
  tests::TempDir work;
  tests::WriteFile(work.file("TAVEK.INI"),
                   "[Others Option]\r\nTasktray Check=1\r\n"
                   "[Position etc]\r\nSetting=1\r\nX1=40\r\nX2=462\r\nY1=20\r\nY2=543\r\n");
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
             QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/no_tray_activation.sh"),
             QString::fromStdString(kProgram), QString::fromStdString(work.path())});
  ASSERT_TRUE(run.waitForFinished(60000));
  const QString out = QString::fromUtf8(run.readAll());
  EXPECT_TRUE(out.contains(QStringLiteral("before=IsViewable after=IsViewable"))) << out.toStdString();
}

}  // namespace
