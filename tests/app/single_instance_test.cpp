// One instance per application name, with real processes of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <filesystem>

#include "app/notify_app.h"
#include "platform/app_name.h"
#include "platform/instance.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

// Drives real copies of the program through QProcess and judges from outside whether each one
// ends, runs on or reaches the instance before it. Processes compete when they share a runtime
// directory and an executable name, so the tests vary those two through Instance and CopyAs. In
// two tests this process holds the SingleInstance itself, which lets it see the activation
// callback; its waits therefore have to keep the event loop running. The last test leaves the
// starts to a script under a virtual X server.
const std::string kProgram = std::string(TAVEK_BINARY_DIR) + "/tavek";

// The program started in its own working and runtime directories.
class Instance {
 public:
  // Returns once the process has started, which is earlier than its instance socket exists; a test
  // that needs a first instance in place waits for that file too.
  Instance(const std::string& executable, const tests::TempDir& runtime, const tests::TempDir& work) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(work.path()));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(QString::fromStdString(work.path()));
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QString::fromStdString(executable), {});
    process_.waitForStarted(5000);
  }
  // Also ends the process when a failed ASSERT leaves a test early. The tests declare their
  // TempDirs before the Instance, so the process is gone before its directories are.
  ~Instance() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // Blocks without running this process's event loop. A false after the full time is how the tests
  // show that a program stayed up.
  bool EndsWithin(int ms) { return process_.waitForFinished(ms); }
  bool Running() const { return process_.state() == QProcess::Running; }
  int ExitCode() const { return process_.exitCode(); }
  void Kill() {
    process_.kill();
    process_.waitForFinished(5000);
  }

 private:
  QProcess process_;
};

// Runs a 20 ms event loop between two checks instead of sleeping, so that this process can still
// handle its own events, such as a second start's request.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > ms) return false;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

std::string CopyAs(const tests::TempDir& dir, const std::string& name) {
  const std::string path = dir.file(name);
  std::filesystem::copy_file(kProgram, path);
  return path;
}

TEST(SingleInstance, ASecondStartEndsAtOnceAndTheFirstRunsOn) {
  tests::TempDir runtime, work;
  Instance first(kProgram, runtime, work);
  // Without this wait the two starts would race, and the second could become the first instance.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(runtime.file("tavek.sock")); }));
  Instance second(kProgram, runtime, work);
  EXPECT_TRUE(second.EndsWithin(5000));
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(first.Running());
}

TEST(SingleInstance, ASecondStartAsksTheFirstToComeToTheFront) {
  // This test process plays the first instance of an application named "tavekfront".
  tests::TempDir runtime, work, bin;
  const std::string program = CopyAs(bin, "tavekfront");
  // Set before the SingleInstance is made, so that this process and the started copy meet in the
  // same runtime directory.
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  platform::SingleInstance first("tavekfront");
  ASSERT_TRUE(first.Acquire());
  int activations = 0;
  first.Listen([&] { ++activations; });
  Instance second(program, runtime, work);
  EXPECT_TRUE(WaitFor([&] { return activations == 1; }));
  EXPECT_TRUE(second.EndsWithin(5000));
  EXPECT_EQ(activations, 1);
}

// The first instance has its version dialog open behind another window of its
// own: a second start brings the dialog to the front, not the window behind it.
TEST(SingleInstance, ASecondStartBringsTheFirstInstancesOpenDialogToTheFront) {
  tests::TempDir runtime, work, bin;
  const std::string program = CopyAs(bin, "tavekpopup");
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  platform::SingleInstance first("tavekpopup");
  ASSERT_TRUE(first.Acquire());
  first.Listen([&dlg] { ActivateFromSecondStart(dlg, platform::ApplicationName()); });
  QWidget* main = dlg.GetDlgItem(1000).widget()->window();
  bool dialogActive = false;
  // Has to be set up before the SendMessage below, which does not return until the dialog is
  // closed by reject. The checks inside are EXPECTs, as a failed ASSERT would leave the lambda
  // before that call.
  tests::WhenModal<QDialog>([&](QDialog* about) {
    // The user has gone back to the main window meanwhile.
    main->activateWindow();
    EXPECT_TRUE(tests::WaitFor([&] { return QApplication::activeWindow() == main; }));
    Instance second(program, runtime, work);
    dialogActive = tests::WaitFor([&] { return QApplication::activeWindow() == about; }, 10000);
    EXPECT_TRUE(second.EndsWithin(5000));
    about->reject();
  });
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
  EXPECT_TRUE(dialogActive);
}

TEST(SingleInstance, ALockLeftByAKilledInstanceDoesNotBlock) {
  tests::TempDir runtime, work;
  Instance first(kProgram, runtime, work);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(runtime.file("tavek.sock")); }));
  first.Kill();
  ASSERT_TRUE(std::filesystem::exists(runtime.file("tavek.lock")));  // left behind
  Instance next(kProgram, runtime, work);
  // A start that finds a live instance ends at once, so still running after 1500 ms means this one
  // took over.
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
  // With -a xvfb-run picks a free display number, so other X servers do not get in the way.
  run.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
             QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/no_tray_activation.sh"),
             QString::fromStdString(kProgram), QString::fromStdString(work.path())});
  ASSERT_TRUE(run.waitForFinished(60000));
  const QString out = QString::fromUtf8(run.readAll());
  EXPECT_TRUE(out.contains(QStringLiteral("before=IsViewable after=IsViewable"))) << out.toStdString();
}

}  // namespace
