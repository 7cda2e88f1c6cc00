// The notification-area icon: its popup menu's items, and the result icons.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <vector>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/remote_access.h"
#include "platform/text.h"
#include "platform/tray.h"
#include "support/fake_nmcli.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

// Opens the popup menu as a right-click on the icon does and reads its items.
std::vector<std::string> MenuItems(CMainDlg& dlg) {
  std::vector<std::string> items;
  QTimer::singleShot(0, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
      items.push_back(a->isSeparator() ? "-" : platform::text::FromQString(a->text()));
    }
    menu->close();
  });
  dlg.SendMessage(WM_TRAY_NOTIFY, 1, WM_RBUTTONUP);
  return items;
}

TEST(TrayMenu, OffersWhatTheStateAllows) {
  struct Case {
    int busy, connected, ftp;
    std::vector<const char*> items;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, {"RAS接続", "手動転送", "IPｱﾄﾞﾚｽをｺﾋﾟｰ", "ﾛｸﾞ", "-", "ﾍﾙﾌﾟ", "終了"}},
      {0, 1, 1, {"RAS切断", "手動転送", "IPｱﾄﾞﾚｽをｺﾋﾟｰ", "ﾛｸﾞ", "-", "ﾍﾙﾌﾟ", "終了"}},
      {1, 0, 1, {"RAS接続", "転送ｷｬﾝｾﾙ", "IPｱﾄﾞﾚｽをｺﾋﾟｰ", "ﾛｸﾞ", "-", "ﾍﾙﾌﾟ", "終了"}},
      {1, 1, 1, {"RAS切断", "転送ｷｬﾝｾﾙ", "IPｱﾄﾞﾚｽをｺﾋﾟｰ", "ﾛｸﾞ", "-", "ﾍﾙﾌﾟ", "終了"}},
      {0, 0, 0, {"RAS接続", "IPｱﾄﾞﾚｽをｺﾋﾟｰ", "ﾛｸﾞ", "-", "ﾍﾙﾌﾟ", "終了"}},
      {1, 0, 0, {"RAS接続", "転送ｷｬﾝｾﾙ", "IPｱﾄﾞﾚｽをｺﾋﾟｰ", "ﾛｸﾞ", "-", "ﾍﾙﾌﾟ", "終了"}},
  };
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  for (const Case& c : cases) {
    dlg.Run().Abandon();
    if (c.busy == 1) {
      dlg.Run().BeginRun(1);
      dlg.Run().WaitForDial();  // busy, without a step
    }
    g_bRasConnected = c.connected;
    dlg.m_settings.m_bFtp = c.ftp;
    dlg.m_settings.m_bMail = 0;
    std::vector<std::string> expected;
    for (const char* item : c.items) expected.push_back(Sjis(item));
    EXPECT_EQ(MenuItems(dlg), expected) << c.busy << c.connected << c.ftp;
  }
  // URL updates alone are something to send, as for button 1018.
  dlg.Run().Abandon();
  dlg.m_settings.m_bFtp = 0;
  dlg.m_settings.m_bUrl = 1;
  const std::vector<std::string> items = MenuItems(dlg);
  EXPECT_NE(std::find(items.begin(), items.end(), Sjis("手動転送")), items.end());
  dlg.m_settings.m_bUrl = 0;
  dlg.Run().Abandon();
  g_bRasConnected = 0;
}

TEST(TrayIcon, ResultIconsLastThreeMinutesFromTheLastResult) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  ASSERT_EQ(platform::TrayIconResource(dlg, 1), 128);
  dlg.ShowTrayResult(true);
  EXPECT_EQ(platform::TrayIconResource(dlg, 1), 143);
  EXPECT_TRUE(dlg.IsTimerRunning(TIMER_TRAY_RESULT));
  dlg.ShowTrayResult(false);
  EXPECT_EQ(platform::TrayIconResource(dlg, 1), 146);
  dlg.SendMessage(WM_TIMER, TIMER_TRAY_RESULT, 0);
  EXPECT_EQ(platform::TrayIconResource(dlg, 1), 128);
  EXPECT_FALSE(dlg.IsTimerRunning(TIMER_TRAY_RESULT));
}

TEST(TrayIcon, ASecondResultWithinTheThreeMinutesStartsThemAgain) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  dlg.ShowTrayResult(true);
  EXPECT_GT(dlg.TimerRemainingMs(TIMER_TRAY_RESULT), 179000);
  tests::WaitFor([] { return false; }, 1500);
  const int before = dlg.TimerRemainingMs(TIMER_TRAY_RESULT);
  EXPECT_LT(before, 179000);
  dlg.ShowTrayResult(false);
  EXPECT_GT(dlg.TimerRemainingMs(TIMER_TRAY_RESULT), 179000);
  EXPECT_EQ(platform::TrayIconResource(dlg, 1), 146);
}

// The popup's dial, version and help commands run what their buttons run.
TEST(TrayMenu, DialVersionAndHelpCommandsRunTheirButtonsOperations) {
  tests::FakeNmcli nmcli;
  nmcli.SetProfiles({"ISP A:u1:gsm"});
  nmcli.SetActivation({"connected"});
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  // 32777 while connected does nothing; while not connected it dials.
  g_bRasConnected = 1;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_DIAL, 0), 0);
  EXPECT_EQ(dlg.GetDlgItem(1048).GetText(), "");
  g_bRasConnected = 0;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_DIAL, 0), 0);
  EXPECT_EQ(g_bRasConnected, 1);
  EXPECT_EQ(dlg.GetDlgItem(1037).GetText(), Sjis("RAS切断"));
  EXPECT_TRUE(tests::WaitFor([&] { return nmcli.UpDone(); }, 10000));
  platform::CancelDialNotificationsFor(&dlg);
  g_bRasConnected = 0;
  g_Dialup.m_hConn = 0;

  // 32779: the version dialog.
  std::string caption;
  tests::WhenModal<QDialog>([&](QDialog* d) {
    caption = platform::text::FromQString(d->windowTitle());
    d->reject();
  });
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_VERSION, 0), 0);
  EXPECT_EQ(caption, Sjis("ﾊﾞｰｼﾞｮﾝ情報"));

  // 9: help; beside the test there is no manual, which the message box says.
  QString shown;
  tests::WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text();
    box->buttons().first()->click();
  });
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_HELP, 0), 0);
  EXPECT_TRUE(shown.contains(QStringLiteral("manual/tavek.html"))) << shown.toStdString();
}

TEST(TrayIcon, UntickingTheOptionRemovesTheIconForGood) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  dlg.ShowTrayResult(true);
  dlg.GetDlgItem(1016).SetCheck(0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
  EXPECT_FALSE(platform::TrayHasIcon(dlg, 1));
  dlg.SendMessage(WM_TIMER, TIMER_TRAY_RESULT, 0);
  EXPECT_FALSE(platform::TrayHasIcon(dlg, 1));
  // Ticking it again brings the normal icon.
  dlg.GetDlgItem(1016).SetCheck(1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
  EXPECT_EQ(platform::TrayIconResource(dlg, 1), 128);
}

TEST(TrayIcon, AResultWithoutNotificationAreaModeLeavesTheTrayAlone) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  dlg.ShowTrayResult(false);
  EXPECT_FALSE(platform::TrayHasIcon(dlg, 1));
  EXPECT_FALSE(dlg.IsTimerRunning(TIMER_TRAY_RESULT));
}

}  // namespace
