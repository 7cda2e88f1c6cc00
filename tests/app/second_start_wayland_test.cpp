// A second start under a real Wayland compositor with xdg-activation-v1
// (headless sway, with a session bus of its own): with a token that the
// compositor gave, the first copy's window takes the focus from another
// client's window; with a token it never gave, it does not. Skipped where sway
// or dbus-run-session cannot run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

#include "support/temp_dir.h"

namespace {

struct ScriptRun {
  std::string out;
  std::string err;
};

// wayland_activation.sh SCENARIO with the program, in work.
ScriptRun RunScenario(const char* scenario, const tests::TempDir& work) {
  QProcess run;
  run.start(QStringLiteral("dbus-run-session"),
            {QStringLiteral("--"), QStringLiteral("sh"),
             QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/wayland_activation.sh"),
             QString::fromLatin1(scenario), QString::fromStdString(std::string(TAVEK_BINARY_DIR) + "/tavek"),
             QString::fromStdString(work.path()), QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support"),
             QString::fromStdString(std::string(TAVEK_BINARY_DIR) + "/tests/wayland_client")});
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

}  // namespace
