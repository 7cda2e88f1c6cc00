// The program under a headless Wayland compositor (weston), with a session bus
// of its own: without a notification area it makes no tray icon (and Qt prints
// no warning for one), and its icon appears once a StatusNotifierItem host
// comes. Skipped where weston or dbus-run-session cannot run.
#include <gtest/gtest.h>

#include "support/session_script.h"
#include "support/temp_dir.h"

namespace {

TEST(MainWindowWayland, NoTrayIconUntilAStatusNotifierHostComesThenItAppears) {
  if (!tests::CanRunSessionScripts()) GTEST_SKIP() << "dbus-run-session is not installed";
  tests::TempDir work;
  tests::WriteFile(work.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  const tests::ScriptRun run = tests::RunSessionScript(
      "wayland_tray.sh", {std::string(TAVEK_BINARY_DIR) + "/tavek", work.path(), std::string(TAVEK_SOURCE_DIR) + "/tests/support"},
      90000);
  if (!run.SkipReason().empty()) GTEST_SKIP() << run.SkipReason();
  const auto fields = tests::ScriptFields(run.out, "connect_warnings=");
  EXPECT_EQ(tests::ScriptField(fields, "connect_warnings"), "0") << run.out << run.err;
  EXPECT_EQ(tests::ScriptField(fields, "items_before"), "0") << run.out << run.err;
  EXPECT_EQ(tests::ScriptField(fields, "items_after"), "1") << run.out << run.err;
}

}  // namespace
