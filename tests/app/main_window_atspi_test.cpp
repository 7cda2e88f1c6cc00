// The main window's check boxes as a screen reader or an automation tool uses
// them: the real program under a headless Wayland compositor (no X server),
// with its AT-SPI bridge on the accessibility bus of a session bus of its own.
// A check box's Toggle action invoked over the bus runs its handler once per
// toggle, as a click does: the notification-area box registers the program's
// StatusNotifierItem and takes it away again, the mail box enables and
// disables its controls, and the check state the bus reports follows.
// Skipped where weston, dbus-run-session or the AT-SPI tools cannot run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/session_script.h"
#include "support/temp_dir.h"

namespace {

// The fields of the driver's line for one check box ("box=NAME key=value ...").
std::map<std::string, std::string> BoxLine(const std::string& out, const std::string& box) {
  return tests::ScriptFields(out, "box=" + box + " ");
}

TEST(MainWindowAtSpi, ACheckBoxToggledOverTheBusRunsItsHandlerOncePerToggle) {
  if (!tests::CanRunSessionScripts()) GTEST_SKIP() << "dbus-run-session is not installed";
  // The bridge turned on as a desktop does (org.a11y.Status) and by Qt's own switch.
  for (const char* mode : {"status", "always-on"}) {
    SCOPED_TRACE(mode);
    tests::TempDir work;
    tests::WriteFile(work.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=0\r\n[Mail Option]\r\nMail Check=0\r\n");
    const tests::ScriptRun run = tests::RunSessionScript(
        "atspi_toggle.sh",
        {mode, std::string(TAVEK_BINARY_DIR) + "/tavek", work.path(), std::string(TAVEK_SOURCE_DIR) + "/tests/support"},
        90000);
    const std::string& out = run.out;
    const std::string& err = run.err;
    if (!run.SkipReason().empty()) GTEST_SKIP() << run.SkipReason();
    ASSERT_EQ(out.find("fail: "), std::string::npos) << out << err;

    // Before, after the first toggle, after the second: the state and the effect come and go together.
    const auto tray = BoxLine(out, "ﾀｽｸﾄﾚｲ常駐");
    ASSERT_FALSE(tray.empty()) << out << err;
    EXPECT_NE(("," + tray.at("actions") + ",").find(",Toggle,"), std::string::npos) << out;
    EXPECT_EQ(tray.count("checked") ? tray.at("checked") : "", "0,1,0") << out << err;
    EXPECT_EQ(tray.count("effect") ? tray.at("effect") : "", "0,1,0") << out << err;
    // One icon for the toggle that shows it, none more for the one that takes it away.
    EXPECT_EQ(tray.count("registrations") ? tray.at("registrations") : "", "0,1,1") << out << err;

    const auto mail = BoxLine(out, "ﾒｰﾙ送信");
    ASSERT_FALSE(mail.empty()) << out << err;
    EXPECT_EQ(mail.count("checked") ? mail.at("checked") : "", "0,1,0") << out << err;
    EXPECT_EQ(mail.count("effect") ? mail.at("effect") : "", "0,1,0") << out << err;
  }
}

}  // namespace
