// A second start under a real Wayland compositor with xdg-activation-v1
// (headless sway, with a session bus of its own): with a token that the
// compositor gave, the first copy's window takes the focus from another
// client's window, also when it comes back from the notification area, and
// its open dialog takes it when it has one; with a token the compositor never
// gave, nothing does. Skipped where sway or dbus-run-session cannot run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/first_copy.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/session_script.h"
#include "support/temp_dir.h"

namespace {

// wayland_activation.sh SCENARIO with program (by default the program itself)
// and its arguments, in work.
tests::ScriptRun RunScenario(const std::string& scenario, const tests::TempDir& work,
                             const std::string& program = tests::ProgramPath(),
                             const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> args{scenario, program, work.path(), std::string(TAVEK_SOURCE_DIR) + "/tests/support",
                                std::string(TAVEK_BINARY_DIR) + "/tests/wayland_client"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return tests::RunSessionScript("wayland_activation.sh", args);
}

// How long the second start ran (the script's ms=), or -1 when it is not given.
long Milliseconds(const std::map<std::string, std::string>& fields) {
  const std::string ms = tests::ScriptField(fields, "ms");
  return !ms.empty() && ms.find_first_not_of("0123456789") == std::string::npos ? std::stol(ms) : -1;
}

TEST(SecondStartWayland, ACompositorsTokenFocusesTheShownWindowAndOneItNeverGaveDoesNot) {
  if (!tests::CanRunSessionScripts()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  const tests::ScriptRun run = RunScenario("shown", work);
  if (!run.SkipReason().empty()) GTEST_SKIP() << run.SkipReason();
  const std::string context = run.out + run.err;
  const auto fields = tests::ScriptFields(run.out, "before=");
  EXPECT_EQ(tests::ScriptField(fields, "before"), "mapped") << context;
  EXPECT_EQ(tests::ScriptField(fields, "bogus_status"), "0") << context;
  EXPECT_EQ(tests::ScriptField(fields, "after_bogus"), "mapped") << context;
  EXPECT_EQ(tests::ScriptField(fields, "status"), "0") << context;
  // The second start hands the token on and ends: it waits for nothing.
  const long ms = Milliseconds(fields);
  EXPECT_TRUE(ms >= 0 && ms < 5000) << context;
  EXPECT_EQ(tests::ScriptField(fields, "after"), "focused") << context;
}

// Closed in notification-area mode the window is hidden: a second start leaves
// it there while the area is there, and shows it, focused, once the area has
// gone (no icon is left to bring it back).
TEST(SecondStartWayland, AWindowHiddenInTheNotificationAreaIsShownAndFocusedOnceTheAreaHasGone) {
  if (!tests::CanRunSessionScripts()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  tests::WriteFile(work.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  const tests::ScriptRun run = RunScenario("hidden", work);
  if (!run.SkipReason().empty()) GTEST_SKIP() << run.SkipReason();
  const std::string context = run.out + run.err;
  const auto fields = tests::ScriptFields(run.out, "hidden=");
  EXPECT_EQ(tests::ScriptField(fields, "hidden"), "absent") << context;
  EXPECT_EQ(tests::ScriptField(fields, "with_area_status"), "0") << context;
  EXPECT_EQ(tests::ScriptField(fields, "with_area"), "absent") << context;
  EXPECT_EQ(tests::ScriptField(fields, "before"), "absent") << context;
  EXPECT_EQ(tests::ScriptField(fields, "status"), "0") << context;
  const long ms = Milliseconds(fields);
  EXPECT_TRUE(ms >= 0 && ms < 5000) << context;
  EXPECT_EQ(tests::ScriptField(fields, "after"), "focused") << context;
}

// The first copy with its version dialog open, behind another client's
// window: a second start with the compositor's token gives the focus to the
// dialog, not to the main window that the dialog blocks (the token serves one
// window). The test runs itself under sway (wayland_activation.sh run), where
// it is the first copy on Qt's Wayland platform.
TEST(SecondStartWayland, ACompositorsTokenFocusesTheOpenDialogNotTheWindowBehindIt) {
  if (const char* client = std::getenv("TAVEK_WAYLAND_CLIENT")) {
    bool dialogActive = false;
    EXPECT_TRUE(tests::WithFirstCopysDialogOpen("tavekpopup", [&](tests::FirstCopy& first, QDialog* about) {
      // Another client's window has the focus (sway gives none to this
      // process's windows when they map).
      QProcess other;
      other.start(QString::fromLocal8Bit(client), {QStringLiteral("window"), QStringLiteral("other")});
      QByteArray otherOut;
      EXPECT_TRUE(tests::WaitFor([&] { return otherOut.append(other.readAllStandardOutput()).contains("mapped"); }, 10000));
      EXPECT_NE(QApplication::activeWindow(), about);
      QProcess token;
      token.start(QString::fromLocal8Bit(client), {QStringLiteral("token")});
      EXPECT_TRUE(token.waitForFinished(10000));
      // The second start has the token; this process has it only by the socket.
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLatin1(token.readAllStandardOutput().trimmed()));
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(first.work.path()));
      QProcess second;
      second.setProcessEnvironment(env);
      second.setWorkingDirectory(QString::fromStdString(first.work.path()));
      second.start(QString::fromStdString(first.program), {});
      EXPECT_TRUE(tests::WaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
      EXPECT_EQ(second.exitCode(), 0);
      dialogActive = tests::WaitFor([&] { return QApplication::activeWindow() == about; }, 5000);
      other.kill();
      other.waitForFinished();
      about->reject();
    }));
    EXPECT_TRUE(dialogActive);
    return;
  }
  if (!tests::CanRunSessionScripts()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  const tests::ScriptRun run =
      RunScenario("run", work, QCoreApplication::applicationFilePath().toStdString(),
                  {"--gtest_filter=SecondStartWayland.ACompositorsTokenFocusesTheOpenDialogNotTheWindowBehindIt"});
  if (!run.SkipReason().empty()) GTEST_SKIP() << run.SkipReason();
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test."), std::string::npos) << run.out << run.err;
  EXPECT_NE(run.out.find("status=0"), std::string::npos) << run.out << run.err;
}

}  // namespace
