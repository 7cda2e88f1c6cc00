// The desktop session ending: a real process of the program, asked to end by a
// signal, ends as the popup's exit does, having saved its settings.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QThread>
#include <filesystem>

#include "platform/instance.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"

namespace {

// The program's instance socket for its settings directory work.
std::string SocketOf(const tests::TempDir& runtime, const tests::TempDir& work) {
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  return platform::SingleInstance("tavek", work.path()).SocketPath();
}

bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}

// Starts the program in work, ends it with the signal once its window runs,
// and returns the settings file it left.
std::string RunAndEnd(const tests::TempDir& runtime, const tests::TempDir& work, int signalNumber) {
  tests::ProgramInstance program(tests::ProgramPath(), runtime, work);
  EXPECT_TRUE(program.Running());
  // The instance socket is made just before the window's run begins.
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(SocketOf(runtime, work)); }));
  QThread::msleep(300);

  EXPECT_EQ(::kill(static_cast<pid_t>(program.Pid()), signalNumber), 0);
  const bool ended = program.EndsWithin(10000);
  if (!ended) program.Kill();
  EXPECT_TRUE(ended) << signalNumber;
  EXPECT_TRUE(program.ExitedNormally()) << signalNumber;
  EXPECT_EQ(program.ExitCode(), 0);
  return tests::ReadFile(work.file("TAVEK.INI"));
}

TEST(SessionEnd, SigtermAndSighupSaveTheSettingsAndEndTheProgram) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    tests::TempDir runtime, work;
    tests::WriteFile(work.file("TAVEK.INI"), "[FTP Option]\r\nAccount=taro\r\n");
    const std::string ini = RunAndEnd(runtime, work, signalNumber);
    EXPECT_EQ(ini.find("[FTP Option]\r\nAccount=taro\r\nFTP Check=0\r\n"), 0u) << ini;
    EXPECT_NE(ini.find("[Position etc]\r\nSetting=1\r\nX1="), std::string::npos) << ini;
    // A file without the key keeps active mode.
    EXPECT_NE(ini.find("\r\nPassive=0\r\n"), std::string::npos) << ini;
  }
}

// The first start where no settings file exists: the file the program writes
// has passive mode, which works for a new user behind a router.
TEST(SessionEnd, TheSettingsFileOfAFirstStartHasPassiveMode) {
  tests::TempDir runtime, work;
  const std::string ini = RunAndEnd(runtime, work, SIGTERM);
  EXPECT_NE(ini.find("[FTP Option]\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\r\nPassive=1\r\nFTP Security=0\r\n"), std::string::npos) << ini;
}

}  // namespace
