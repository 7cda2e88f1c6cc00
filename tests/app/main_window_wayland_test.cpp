// The program under a headless Wayland compositor (weston), with a session bus
// of its own: without a notification area it makes no tray icon (and Qt prints
// no warning for one), and its icon appears once a StatusNotifierItem host
// comes. Skipped where weston or dbus-run-session cannot run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "support/temp_dir.h"

namespace {

TEST(MainWindowWayland, NoTrayIconUntilAStatusNotifierHostComesThenItAppears) {
  if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
    GTEST_SKIP() << "dbus-run-session is not installed";
  }
  tests::TempDir work;
  tests::WriteFile(work.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  QProcess run;
  run.start(QStringLiteral("dbus-run-session"),
            {QStringLiteral("--"), QStringLiteral("sh"),
             QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/wayland_tray.sh"),
             QString::fromStdString(std::string(TAVEK_BINARY_DIR) + "/tavek"), QString::fromStdString(work.path()),
             QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support")});
  ASSERT_TRUE(run.waitForFinished(90000));
  const std::string out = QString::fromUtf8(run.readAllStandardOutput()).toStdString();
  const std::string err = QString::fromUtf8(run.readAllStandardError()).toStdString();
  if (out.starts_with("skip: ")) GTEST_SKIP() << out;
  EXPECT_NE(out.find("connect_warnings=0 "), std::string::npos) << out << err;
  EXPECT_NE(out.find("items_before=0 "), std::string::npos) << out << err;
  EXPECT_NE(out.find("items_after=1"), std::string::npos) << out << err;
}

}  // namespace
