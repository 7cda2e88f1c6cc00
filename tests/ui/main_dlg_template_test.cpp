// ExpandTemplate gathers the main window's values: the chosen address, the host
// name, the sockets description, the running system, the memory and the clock.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSysInfo>
#include <string>

#include "net/wsa_data.h"
#include "platform/sockets.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

using platform::text::Sjis;

TEST(ExpandTemplate, UsesTheWindowsCurrentValues) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;  // its constructor starts the sockets service into g_WsaData
  dlg.m_settings.m_strAddress = "192.0.2.5";
  // One keyword a line: a candidate that does not match runs to the CR.
  const std::string expanded = dlg.ExpandTemplate(
      "%IPADDRESS%\r\n%TAVEK%\r\n%HOSTNAME%\r\n%SOCKS_VER%\r\n%TAVEK_VER%\r\n%OS_VER%\r\n%MEMORY%\r\n");
  const std::string expected = "192.0.2.5\r\n192.0.2.5\r\n" + QSysInfo::machineHostName().toStdString() + "\r\n" +
                               g_WsaData.szDescription + "\r\n" + Sjis("TAVEK Version 0.9β7") + "\r\n" +
                               platform::GetSystemVersionText() + "\r\n" +
                               std::to_string(platform::GetTotalMemoryBytes() >> 20) + "MB\r\n";
  EXPECT_EQ(expanded, expected);
  EXPECT_EQ(std::string(g_WsaData.szDescription).rfind("GNU C Library ", 0), 0u);
  EXPECT_EQ(expected.find("Microsoft Windows"), std::string::npos);
}

TEST(ExpandTemplate, TakesAllTimeValuesFromOneLocalTime) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  // Retry across a minute boundary: the clock is read before and after.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QDateTime before = QDateTime::currentDateTime();
    const std::string expanded = dlg.ExpandTemplate("%TIME_A% %YEAR%%MONTH%%DAY%%HOUR%%MINUTE%\r\n");
    const QDateTime after = QDateTime::currentDateTime();
    if (before.toString("yyyyMMddHHmm") != after.toString("yyyyMMddHHmm")) continue;
    EXPECT_EQ(expanded, before.toString("yyyy/MM/dd HH:mm yyyyMMddHHmm").toStdString() + "\r\n");
    return;
  }
  ADD_FAILURE() << "the minute changed during every attempt";
}

}  // namespace
