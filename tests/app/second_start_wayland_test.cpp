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
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

#include "app/notify_app.h"
#include "platform/app_name.h"
#include "platform/instance.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

struct ScriptRun {
  std::string out;
  std::string err;
};

// wayland_activation.sh SCENARIO with program (by default the program itself)
// and its arguments, in work.
ScriptRun RunScenario(const char* scenario, const tests::TempDir& work,
                      const QString& program = QString::fromStdString(tests::ProgramPath()),
                      const QStringList& arguments = {}) {
  QProcess run;
  run.start(QStringLiteral("dbus-run-session"),
            QStringList{QStringLiteral("--"), QStringLiteral("sh"),
                        QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/wayland_activation.sh"),
                        QString::fromLatin1(scenario), program, QString::fromStdString(work.path()),
                        QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support"),
                        QString::fromStdString(std::string(TAVEK_BINARY_DIR) + "/tests/wayland_client")} +
                arguments);
  if (!run.waitForFinished(120000)) {
    run.kill();
    run.waitForFinished();
    return {"", "wayland_activation.sh did not end"};
  }
  return {QString::fromUtf8(run.readAllStandardOutput()).toStdString(),
          QString::fromUtf8(run.readAllStandardError()).toStdString()};
}

// The value of key in the script's "key=value ..." line; "-" when it is missing.
std::string Value(const std::string& out, const std::string& key) {
  const std::string tag = key + "=";
  std::size_t at = out.find(tag);
  while (at != std::string::npos && at != 0 && out[at - 1] != ' ' && out[at - 1] != '\n') {
    at = out.find(tag, at + 1);
  }
  if (at == std::string::npos) return "-";
  const std::size_t from = at + tag.size();
  return out.substr(from, out.find_first_of(" \n", from) - from);
}

// How long the second start ran (the script's ms=), or -1 when it is not given.
long Milliseconds(const std::string& out) {
  const std::string ms = Value(out, "ms");
  return !ms.empty() && ms.find_first_not_of("0123456789") == std::string::npos ? std::stol(ms) : -1;
}

bool SkipWithoutDbus() {
  return QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty();
}

TEST(SecondStartWayland, ACompositorsTokenFocusesTheShownWindowAndOneItNeverGaveDoesNot) {
  if (SkipWithoutDbus()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  const ScriptRun run = RunScenario("shown", work);
  if (run.out.starts_with("skip: ")) GTEST_SKIP() << run.out;
  const std::string context = run.out + run.err;
  EXPECT_EQ(Value(run.out, "before"), "mapped") << context;
  EXPECT_EQ(Value(run.out, "bogus_status"), "0") << context;
  EXPECT_EQ(Value(run.out, "after_bogus"), "mapped") << context;
  EXPECT_EQ(Value(run.out, "status"), "0") << context;
  // The second start hands the token on and ends: it waits for nothing.
  const long ms = Milliseconds(run.out);
  EXPECT_TRUE(ms >= 0 && ms < 5000) << context;
  EXPECT_EQ(Value(run.out, "after"), "focused") << context;
}

// Closed in notification-area mode the window is hidden: a second start leaves
// it there while the area is there, and shows it, focused, once the area has
// gone (no icon is left to bring it back).
TEST(SecondStartWayland, AWindowHiddenInTheNotificationAreaIsShownAndFocusedOnceTheAreaHasGone) {
  if (SkipWithoutDbus()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  tests::WriteFile(work.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  const ScriptRun run = RunScenario("hidden", work);
  if (run.out.starts_with("skip: ")) GTEST_SKIP() << run.out;
  const std::string context = run.out + run.err;
  EXPECT_EQ(Value(run.out, "hidden"), "absent") << context;
  EXPECT_EQ(Value(run.out, "with_area_status"), "0") << context;
  EXPECT_EQ(Value(run.out, "with_area"), "absent") << context;
  EXPECT_EQ(Value(run.out, "before"), "absent") << context;
  EXPECT_EQ(Value(run.out, "status"), "0") << context;
  const long ms = Milliseconds(run.out);
  EXPECT_TRUE(ms >= 0 && ms < 5000) << context;
  EXPECT_EQ(Value(run.out, "after"), "focused") << context;
}

// The first copy with its version dialog open, behind another client's
// window: a second start with the compositor's token gives the focus to the
// dialog, not to the main window that the dialog blocks (the token serves one
// window). The test runs itself under sway (wayland_activation.sh run), where
// it is the first copy on Qt's Wayland platform.
TEST(SecondStartWayland, ACompositorsTokenFocusesTheOpenDialogNotTheWindowBehindIt) {
  if (const char* client = std::getenv("TAVEK_WAYLAND_CLIENT")) {
    tests::TempDir runtime, work, bin;
    const std::string program = tests::CopyProgramAs(bin, "tavekpopup");
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    tests::CurrentDirectory cwd;
    CMainDlg dlg;
    dlg.Create();
    platform::SingleInstance first("tavekpopup", work.path());
    ASSERT_TRUE(first.Acquire());
    first.Listen([&dlg] { ActivateFromSecondStart(dlg, platform::ApplicationName()); });
    bool dialogActive = false;
    tests::WhenModal<QDialog>([&](QDialog* about) {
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
      env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(work.path()));
      QProcess second;
      second.setProcessEnvironment(env);
      second.setWorkingDirectory(QString::fromStdString(work.path()));
      second.start(QString::fromStdString(program), {});
      EXPECT_TRUE(tests::WaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
      EXPECT_EQ(second.exitCode(), 0);
      dialogActive = tests::WaitFor([&] { return QApplication::activeWindow() == about; }, 5000);
      other.kill();
      other.waitForFinished();
      about->reject();
    });
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
    EXPECT_TRUE(dialogActive);
    return;
  }
  if (SkipWithoutDbus()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  const ScriptRun run =
      RunScenario("run", work, QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SecondStartWayland.ACompositorsTokenFocusesTheOpenDialogNotTheWindowBehindIt")});
  if (run.out.starts_with("skip: ")) GTEST_SKIP() << run.out;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test."), std::string::npos) << run.out << run.err;
  EXPECT_NE(run.out.find("status=0"), std::string::npos) << run.out << run.err;
}

}  // namespace
