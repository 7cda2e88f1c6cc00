// A command-line transfer's request to the resident instance: where its lock is
// found outside the desktop session, and the bound on the whole wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <climits>
#include <filesystem>
#include <string>

#include "app/console/resident_wait.h"
#include "platform/instance.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"

namespace {

// The whole wait: every session's time-out one after the other, then the
// margin; the time-out as the run takes it (0 or less is the default).
TEST(ResidentWait, IsTheRunsSessionsTimeOutsAndTheMargin) {
  struct Case {
    int timeoutSec;
    std::size_t entries;
    long long expected;
  };
  const Case cases[] = {
      {60, 0, 2 * 60000LL + kResidentMarginMs},
      {5, 3, 5 * 5000LL + kResidentMarginMs},
      {0, 0, 2 * 60000LL + kResidentMarginMs},
      {-3, 1, 3 * 60000LL + kResidentMarginMs},
      {INT_MAX, 0, INT_MAX},
      {60, static_cast<std::size_t>(-1), INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResidentWaitMs(c.timeoutSec, c.entries), c.expected) << c.timeoutSec << " " << c.entries;
  }
  // From the settings directory's "Timeout" and update list.
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTimeout=7\r\n");
  tests::WriteFile(cwd.file("UPDATE.LST"), "https://a.example/u\r\nhttps://b.example/u\r\n");
  EXPECT_EQ(ResidentWaitMs(), 4 * 7000 + kResidentMarginMs);
  // An entry that makes several exchanges counts each: a check before the
  // request (2), Cloudflare's zone and a lookup and change per type (5), an
  // RFC 2136 zone query, record query and UPDATE (3).
  tests::WriteFile(cwd.file("UPDATE.LST"),
                   "https://a.example/u name=h.example check=https://d.example/q\r\n"
                   "cloudflare://t@example.com/h?type=both\r\n"
                   "dnsupdate://k:c2VjcmV0c2VjcmV0@ns.example/h.example\r\n");
  EXPECT_EQ(ResidentWaitMs(), (2 + 2 + 5 + 3) * 7000 + kResidentMarginMs);
}

// Started with no runtime directory (cron, a timer, while the user is not
// logged in), the one-shot's lock is in the program's own private directory
// under the state directory, never a shared one.
TEST(ResidentRequest, WithoutARuntimeDirectoryTheLockIsInThePrivateStateDirectory) {
  const std::string session = platform::SessionRuntimeDirectory("/run/user/" + std::to_string(::geteuid()));
  if (!session.empty()) GTEST_SKIP() << "the session's " << session << " is used here";
  tests::TempDir work, state, config;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  env.remove("XDG_RUNTIME_DIR");
  env.insert("XDG_STATE_HOME", QString::fromStdString(state.path()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path()));
  QProcess run;
  run.setProcessEnvironment(env);
  run.setWorkingDirectory(QString::fromStdString(work.path()));
  run.start(QString::fromStdString(tests::ProgramPath()),
            {QStringLiteral("--transfer"), QStringLiteral("start"), QStringLiteral("--address"),
             QStringLiteral("192.0.2.7")});
  ASSERT_TRUE(run.waitForFinished(60000));
  EXPECT_EQ(run.exitCode(), 6) << run.readAllStandardError().toStdString();

  const std::string dir = state.path() + "/tavek";
  struct stat st {};
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  bool lock = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("tavek-") && name.ends_with(".lock")) lock = true;
  }
  EXPECT_TRUE(lock);
}

}  // namespace
