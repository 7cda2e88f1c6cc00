// Notification-area mode on a desktop without a notification area: the window
// is never hidden, since no icon could bring it back, and the log says why.
#include <gtest/gtest.h>


#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "platform/tray.h"
#include "platform/window.h"
#include "settings/globals.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"

namespace {

// The desktop has no notification area for the lifetime of the object.
class NoNotificationArea {
 public:
  NoNotificationArea() : saved_(platform::SetTrayAvailabilitySource([] { return false; })) {}
  ~NoNotificationArea() { platform::SetTrayAvailabilitySource(saved_); }

 private:
  platform::TrayAvailabilitySource saved_;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char kNoTrayLine[] = "No notification area on this desktop";

TEST(MainDlgNoTray, StartsShownCancelMinimisesAndTheLogSaysWhyOnce) {
  NoNotificationArea noTray;
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"),
                   "[Others Option]\r\nTasktray Check=1\r\n"
                   "[Position etc]\r\nSetting=1\r\nX1=50\r\nX2=472\r\nY1=20\r\nY2=543\r\n");
  const std::string before = tests::ReadFile(cwd.file("TAVEK.INI"));
  CMainDlg dlg;
  dlg.Create();
  platform::ProcessPendingMessages();
  // Started at the remembered place, shown, not hidden away.
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_FALSE(dlg.IsIconic());
  EXPECT_NE(g_wpMain.showCmd, SW_HIDE);
  EXPECT_EQ(dlg.GetWindowRect().left, 50);
  EXPECT_EQ(Count(dlg.GetDlgItem(1021).GetText(), kNoTrayLine), 1) << dlg.GetDlgItem(1021).GetText();
  EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("main_no_tray.png")));

  // The close box minimises, keeps running and saves nothing.
  dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.IsIconic());
  EXPECT_NE(g_wpMain.showCmd, SW_HIDE);
  EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), before);
  EXPECT_EQ(dlg.m_settings.m_rcMain.left, 50);

  // Unticking and ticking the option again says nothing more.
  dlg.GetDlgItem(1016).SetCheck(0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
  dlg.GetDlgItem(1016).SetCheck(1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
  EXPECT_EQ(Count(dlg.GetDlgItem(1021).GetText(), kNoTrayLine), 1);
}

TEST(MainDlgNoTray, WithANotificationAreaTheLogSaysNothing) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  EXPECT_EQ(dlg.GetDlgItem(1021).GetText(), "");
}

TEST(MainDlgNoTray, WithoutTheOptionTheLogSaysNothing) {
  NoNotificationArea noTray;
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  EXPECT_EQ(dlg.GetDlgItem(1021).GetText(), "");
}

}  // namespace
