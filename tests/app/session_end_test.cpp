// The desktop session ending: a real process of the program, asked to end by a
// signal, ends as the popup's exit does, having saved its settings.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>

#include "platform/instance.h"
#include "support/temp_dir.h"

namespace {

// The program's instance socket for its settings directory work.
std::string SocketOf(const tests::TempDir& runtime, const tests::TempDir& work) {
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  return platform::SingleInstance("tavek", work.path()).SocketPath();
}

const std::string kProgram = std::string(TAVEK_BINARY_DIR) + "/tavek";

bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}

TEST(SessionEnd, SigtermAndSighupSaveTheSettingsAndEndTheProgram) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    tests::TempDir runtime, work;
    tests::WriteFile(work.file("TAVEK.INI"), "[FTP Option]\r\nAccount=taro\r\n");
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(work.path()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(work.path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(kProgram), {});
    ASSERT_TRUE(process.waitForStarted(5000));
    // The instance socket is made just before the window's run begins.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(SocketOf(runtime, work)); }));
    QThread::msleep(300);

    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signalNumber), 0);
    const bool ended = process.waitForFinished(10000);
    if (!ended) {
      process.kill();
      process.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << signalNumber;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signalNumber;
    EXPECT_EQ(process.exitCode(), 0);
    const std::string ini = tests::ReadFile(work.file("TAVEK.INI"));
    EXPECT_EQ(ini.find("[FTP Option]\r\nAccount=taro\r\nFTP Check=0\r\n"), 0u) << ini;
    EXPECT_NE(ini.find("[Position etc]\r\nSetting=1\r\nX1="), std::string::npos) << ini;
  }
}

}  // namespace
