// Notification-area mode on a desktop without a notification area: the window
// is never hidden, since no icon could bring it back, closing it ends the
// program as 終了 does, and the log says so.
#include <gtest/gtest.h>

#include "platform/text.h"

#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "platform/tray.h"
#include "platform/window.h"
#include "settings/globals.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"

namespace {

using platform::text::Sjis;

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

TEST(MainDlgNoTray, StartsShownTheLogSaysWhyOnceAndCloseEndsTheProgram) {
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

  // The log says what closing does.
  EXPECT_EQ(Count(dlg.GetDlgItem(1021).GetText(), "so closing the window ends the program, saving its settings, as " +
                                                      Sjis("終了") + " does.\r\n"),
            1);

  // Unticking and ticking the option again says nothing more.
  dlg.GetDlgItem(1016).SetCheck(0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
  dlg.GetDlgItem(1016).SetCheck(1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1016, BN_CLICKED), 0);
  EXPECT_EQ(Count(dlg.GetDlgItem(1021).GetText(), kNoTrayLine), 1);

  // Nothing could bring a hidden or minimised window back: the close box ends
  // the program as 終了 does, with the settings saved.
  dlg.GetDlgItem(1007).SetText("ftp.example.jp");
  dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  platform::ProcessPendingMessages();
  EXPECT_FALSE(dlg.IsWindowVisible());
  const std::string saved = tests::ReadFile(cwd.file("TAVEK.INI"));
  EXPECT_NE(saved, before);
  EXPECT_NE(saved.find("Tasktray Check=1\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("=ftp.example.jp\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("X1=50\r\n"), std::string::npos) << saved;
}

// Esc is the close box's key: the same end.
TEST(MainDlgNoTray, EscEndsTheProgramToo) {
  NoNotificationArea noTray;
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  platform::ProcessPendingMessages();
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  platform::ProcessPendingMessages();
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_NE(tests::ReadFile(cwd.file("TAVEK.INI")).find("[Position etc]"), std::string::npos);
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
