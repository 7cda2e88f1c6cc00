// The main window's endings and the routing cases that must change nothing.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "net/net_conn.h"
#include "notify/run/connections.h"
#include "platform/app_name.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"

using platform::text::Sjis;

namespace {

// Existence proves a save only where the test has not written TAVEK.INI itself; the
// notification-area test starts with one and so compares its contents instead.
bool SettingsSaved(const tests::CurrentDirectory& cwd) { return std::filesystem::exists(cwd.file("TAVEK.INI")); }

// Runs the window modally and does `during` once its loop runs.
int RunModal(CMainDlg& dlg, std::function<void()> during) {
  // The zero timer has to be queued before DoModal, which blocks: it fires once the modal loop
  // turns, so `during` sees a running window. `during` must also bring about the window's end, or
  // DoModal does not return. The caller's locals that it captures by reference stay alive, because
  // RunModal returns only after the loop has ended.
  QTimer::singleShot(0, [during] { during(); });
  return dlg.DoModal();
}

TEST(MainDlgEndings, EnterDoesNothingAndCancelSavesAndEnds) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  const int result = RunModal(dlg, [&] {
    // SendMessage returns after the window has handled the command, so the checks below already
    // see its effect.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_FALSE(SettingsSaved(cwd));
    EXPECT_EQ(dlg.GetProp(platform::ApplicationName()), 1);
    // Changed after the settings were loaded, so finding "Account=hanako" in the file shows that
    // the save took the control's current text.
    dlg.GetDlgItem(1008).SetText("hanako");
    // Posted, not sent: the window ends from its own loop after this callback has returned.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.GetProp(platform::ApplicationName()), 0);  // removed as the window went
  EXPECT_NE(tests::ReadFile(cwd.file("TAVEK.INI")).find("Account=hanako\r\n"), std::string::npos);
}

TEST(MainDlgEndings, InNotificationAreaModeTheCloseBoxHidesWithoutSavingAndExitSaves) {
  tests::CurrentDirectory cwd;
  // Written before the dialog is constructed, since the constructor loads the settings.
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  const std::string before = tests::ReadFile(cwd.file("TAVEK.INI"));
  CMainDlg dlg;
  const int result = RunModal(dlg, [&] {
    ASSERT_TRUE(dlg.IsWindowVisible());  // no remembered position: shown even in this mode
    dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(g_wpMain.showCmd, SW_HIDE);
    EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), before);
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_EXIT, 0), 0);
  });
  EXPECT_EQ(result, IDOK);
  const std::string after = tests::ReadFile(cwd.file("TAVEK.INI"));
  EXPECT_NE(after.find("Tasktray Check=1\r\n"), std::string::npos);
  // The file began with [Others Option] alone, so this section can only come from a save; the
  // Tasktray line would be there in an untouched file too.
  EXPECT_NE(after.find("[FTP Option]"), std::string::npos);
}

TEST(MainDlgRouting, MessagesForNobodyChangeNothing) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[FTP Option]\r\nFTP Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  dlg.GetDlgItem(1036).InsertString(-1, "10.0.0.1");
  dlg.GetDlgItem(1036).SetCurSel(0);
  dlg.GetDlgItem(1048).SetText("before");
  const std::string log = dlg.GetDlgItem(1021).GetText();
  const auto unchanged = [&](const char* what) {
    EXPECT_EQ(dlg.GetDlgItem(1036).GetCount(), 1) << what;
    EXPECT_EQ(dlg.GetDlgItem(1048).GetText(), "before") << what;
    EXPECT_EQ(dlg.GetDlgItem(1021).GetText(), log) << what;
    EXPECT_EQ(dlg.GetDlgItem(1018).GetText(), Sjis("手動転送")) << what;
    EXPECT_FALSE(dlg.Run().TransferBusy()) << what;
    EXPECT_TRUE(dlg.IsWindowVisible()) << what;
  };

  // The server connection's messages reach the run's own window.
  platform::Window& runWindow = *g_ServerConn.m_hWndOwner;
  ASSERT_NE(&runWindow, &dlg);
  g_hLookupLocal = 11;
  for (platform::Window* window : {static_cast<platform::Window*>(&dlg), &runWindow}) {
    window->SendMessage(WM_HOST_RESOLVED, 99, 0);
    window->SendMessage(WM_HOST_RESOLVED, 0, 0);
  }
  unchanged("unknown lookup handle");
  runWindow.SendMessage(WM_SOCKET_EVENT, 5, platform::kFdConnect);
  runWindow.SendMessage(WM_SOCKET_EVENT, 5, platform::kFdWrite);
  runWindow.SendMessage(WM_SOCKET_EVENT, 5, platform::kFdRead);  // no session owns the connection
  unchanged("socket events");
  dlg.SendMessage(WM_TIMER, 7, 0);
  unchanged("unknown timer");
  dlg.SendMessage(WM_TRAY_NOTIFY, 1, 0x201);  // a single click
  unchanged("single click on the icon");
  // A run in progress (begun, waiting for its dial): the popup's transfer
  // starts no other.
  dlg.Run().BeginRun(1);
  dlg.Run().WaitForDial();
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_TRANSFER, 0), 0);
  EXPECT_TRUE(dlg.Run().WaitsForDial());
  dlg.Run().Abandon();
  dlg.GetDlgItem(1018).SetText(Sjis("手動転送"));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_CANCEL, 0), 0);
  unchanged("cancel while idle");
  g_hLookupLocal = 0;
}

TEST(MainDlgRouting, TheMinuteTimerRunsFromTheStart) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  // Create alone starts this timer, without a turn of the message loop; no run has begun, so the
  // time-out timer is idle.
  EXPECT_TRUE(dlg.IsTimerRunning(TIMER_MINUTE));
  EXPECT_FALSE(dlg.IsTimerRunning(TIMER_TRANSFER_TIMEOUT));
}

TEST(MainDlgStatus, StatusWordsCarryTheTimeAndTheLogKeepsItsEndInView) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  dlg.ShowStatus(Sjis("転送成功"));
  const std::string shown = dlg.GetDlgItem(1048).GetText();
  const std::string word = Sjis("転送成功");
  ASSERT_EQ(shown.size(), word.size() + 8);
  EXPECT_EQ(shown.substr(0, word.size()), word);
  const std::string suffix = shown.substr(word.size());
  EXPECT_TRUE(suffix[0] == ' ' && suffix[1] == '(' && suffix[4] == ':' && suffix[7] == ')') << suffix;
  dlg.ClearStatus();
  EXPECT_EQ(dlg.GetDlgItem(1048).GetText(), "");

  for (int i = 0; i < 40; ++i) dlg.AppendLog("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(dlg.m_settings.m_strLog.substr(0, 8), "line 0\r\n");
  EXPECT_EQ(dlg.GetDlgItem(1021).GetText(), dlg.m_settings.m_strLog);
  QScrollBar* bar = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(1021).widget())->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
