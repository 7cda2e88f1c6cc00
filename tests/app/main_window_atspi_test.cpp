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
#include <sstream>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "support/temp_dir.h"

namespace {

// The fields of the driver's line for one check box ("box=NAME key=value ...").
std::map<std::string, std::string> BoxLine(const std::string& out, const std::string& box) {
  std::map<std::string, std::string> fields;
  const std::size_t at = out.find("box=" + box + " ");
  if (at == std::string::npos) return fields;
  std::istringstream line(out.substr(at, out.find('\n', at) - at));
  for (std::string field; line >> field;) {
    const std::size_t eq = field.find('=');
    if (eq != std::string::npos) fields[field.substr(0, eq)] = field.substr(eq + 1);
  }
  return fields;
}

TEST(MainWindowAtSpi, ACheckBoxToggledOverTheBusRunsItsHandlerOncePerToggle) {
  if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
    GTEST_SKIP() << "dbus-run-session is not installed";
  }
  // The bridge turned on as a desktop does (org.a11y.Status) and by Qt's own switch.
  for (const char* mode : {"status", "always-on"}) {
    SCOPED_TRACE(mode);
    tests::TempDir work;
    tests::WriteFile(work.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=0\r\n[Mail Option]\r\nMail Check=0\r\n");
    QProcess run;
    run.start(QStringLiteral("dbus-run-session"),
              {QStringLiteral("--"), QStringLiteral("sh"),
               QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/atspi_toggle.sh"),
               QString::fromUtf8(mode), QString::fromStdString(std::string(TAVEK_BINARY_DIR) + "/tavek"),
               QString::fromStdString(work.path()),
               QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support")});
    ASSERT_TRUE(run.waitForFinished(90000));
    const std::string out = QString::fromUtf8(run.readAllStandardOutput()).toStdString();
    const std::string err = QString::fromUtf8(run.readAllStandardError()).toStdString();
    if (out.starts_with("skip: ")) GTEST_SKIP() << out;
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
