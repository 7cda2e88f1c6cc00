// The compact and expanded layouts, the remembered position, and starting hidden.
#include <gtest/gtest.h>

#include <QWidget>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "platform/text.h"
#include "platform/window.h"
#include "settings/globals.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"
#include "ui/window_layout.h"

using platform::text::Sjis;

namespace {

int OuterHeight(const CMainDlg& dlg) {
  const RECT r = dlg.GetWindowRect();
  return r.bottom - r.top;
}

TEST(MainDlgLayout, CollapseEndsAt121AndExpandAt523WhateverTheHeightBefore) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  for (int start : {600, 523, 300, 121, 80}) {
    WINDOWPLACEMENT wp = g_wpMain;
    const RECT r = dlg.GetWindowRect();
    wp.rcNormalPosition = RECT{r.left, r.top, r.right, r.top + start};
    wp.showCmd = SW_SHOWNORMAL;
    dlg.SetWindowPlacement(wp);
    dlg.m_settings.m_bSettingsShown = 1;
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1040, BN_CLICKED), 0);
    EXPECT_EQ(OuterHeight(dlg), 121) << start;
    EXPECT_EQ(dlg.m_settings.m_bSettingsShown, 0);
    EXPECT_EQ(dlg.GetDlgItem(1040).GetText(), Sjis("設定表示"));
    EXPECT_EQ(dlg.GetWindowRect().left, r.left);
    EXPECT_EQ(dlg.GetWindowRect().top, r.top);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1040, BN_CLICKED), 0);
    EXPECT_EQ(OuterHeight(dlg), 523) << start;
    EXPECT_EQ(dlg.m_settings.m_bSettingsShown, 1);
    EXPECT_EQ(dlg.GetDlgItem(1040).GetText(), Sjis("設定非表示"));
  }
}

TEST(MainDlgLayout, TheRememberedRectangleRestoresPositionAndHeight) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"),
                   "[Position etc]\r\nSetting=0\r\nX1=40\r\nX2=470\r\nY1=30\r\nY2=151\r\n");
  CMainDlg dlg;
  dlg.Create();
  const RECT r = dlg.GetWindowRect();
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.bottom - r.top, 121);
  EXPECT_EQ(dlg.GetDlgItem(1040).GetText(), Sjis("設定表示"));
  EXPECT_TRUE(dlg.IsWindowVisible());
  // Saved again as it is, with the window's own fixed width.
  dlg.SaveSettings();
  const std::string saved = tests::ReadFile(cwd.file("TAVEK.INI"));
  const std::string x2 = std::to_string(40 + r.right - r.left);
  EXPECT_NE(saved.find("X1=40\r\nX2=" + x2 + "\r\nY1=30\r\nY2=151\r\n"), std::string::npos) << saved;
}

TEST(MainDlgLayout, NoRememberedPositionOpensExpandedAndVisibleEvenInNotificationAreaMode) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nTasktray Check=1\r\n[Position etc]\r\nSetting=0\r\n");
  CMainDlg dlg;
  dlg.Create();
  platform::ProcessPendingMessages();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_settings.m_bSettingsShown, 1);
  EXPECT_EQ(dlg.GetDlgItem(1040).GetText(), Sjis("設定非表示"));
  // The template's size is the client area's.
  EXPECT_EQ(dlg.GetDlgItem(1000).widget()->window()->height(), dlg.DluToPixelY(304));
  EXPECT_EQ(g_wpMain.showCmd, SW_SHOW);
}

TEST(MainDlgLayout, StartingInNotificationAreaModeWithARememberedPositionEndsHidden) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"),
                   "[Others Option]\r\nTasktray Check=1\r\n"
                   "[Position etc]\r\nSetting=1\r\nX1=50\r\nX2=472\r\nY1=20\r\nY2=543\r\n");
  CMainDlg dlg;
  dlg.Create();
  platform::ProcessPendingMessages();
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(g_wpMain.showCmd, SW_HIDE);
  // The first double-click on the icon brings it back at the remembered rectangle.
  dlg.SendMessage(WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(dlg.IsWindowVisible());
  const RECT r = dlg.GetWindowRect();
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom - r.top, 523);
  // And the next one hides it again, keeping that rectangle.
  dlg.SendMessage(WM_TRAY_NOTIFY, 1, WM_LBUTTONDBLCLK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_settings.m_rcMain.left, 50);
}

// A rectangle of a window that is not mapped, or smaller than the compact layout,
// is never saved; such a stored rectangle is no remembered position.
TEST(MainDlgLayout, ATinyOrUnmappedRectangleIsNeitherSavedNorUsed) {
  const std::string kTiny = "[Position etc]\r\nSetting=1\r\nX1=419\r\nX2=420\r\nY1=300\r\nY2=301\r\n";
  for (const char* tasktray : {"0", "1"}) {
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("TAVEK.INI"), std::string("[Others Option]\r\nTasktray Check=") + tasktray + "\r\n" + kTiny);
    CMainDlg dlg;
    dlg.Create();
    platform::ProcessPendingMessages();
    EXPECT_TRUE(dlg.IsWindowVisible()) << tasktray;
    EXPECT_EQ(g_wpMain.showCmd, SW_SHOW);
    EXPECT_EQ(dlg.GetDlgItem(1000).widget()->window()->height(), dlg.DluToPixelY(304));
    EXPECT_GT(dlg.GetWindowRect().right - dlg.GetWindowRect().left, 1);
  }

  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  const RECT shown = dlg.GetWindowRect();
  // Unmapped: the rectangle remembered before is saved.
  dlg.ShowWindow(SW_HIDE);
  dlg.m_settings.m_rcMain = RECT{};
  dlg.SaveSettings();
  EXPECT_NE(tests::ReadFile(cwd.file("TAVEK.INI")).find("X1=0\r\nX2=0\r\nY1=0\r\nY2=0\r\n"), std::string::npos);
  // Mapped but 1 x 1: the same.
  dlg.ShowWindow(SW_SHOWNORMAL);
  WINDOWPLACEMENT wp = g_wpMain;
  wp.rcNormalPosition = RECT{419, 300, 420, 301};
  wp.showCmd = SW_SHOWNORMAL;
  dlg.SetWindowPlacement(wp);
  dlg.m_settings.m_rcMain = RECT{30, 40, 30 + shown.right - shown.left, 40 + 121};
  dlg.SaveSettings();
  EXPECT_EQ(dlg.m_settings.m_rcMain.left, 30);
  EXPECT_NE(tests::ReadFile(cwd.file("TAVEK.INI")).find("X1=30\r\n"), std::string::npos);
}

int OuterWidth(const CMainDlg& dlg) {
  const RECT r = dlg.GetWindowRect();
  return r.right - r.left;
}

TEST(MainDlgLayout, KeepsTheFixedSizeOfEachLayout) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  QWidget* window = dlg.GetDlgItem(1000).widget()->window();
  EXPECT_EQ(window->windowType(), Qt::Window);  // a window of its own, not a dialog of another
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  const int width = OuterWidth(dlg);
  for (int height : {121, 523}) {
    SCOPED_TRACE(height);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1040, BN_CLICKED), 0);
    ASSERT_EQ(OuterHeight(dlg), height);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    window->resize(window->width() + 200, window->height() + 200);  // the user drags a corner
    EXPECT_EQ(OuterHeight(dlg), height);
    EXPECT_EQ(OuterWidth(dlg), width);
    dlg.ShowWindow(SW_SHOWMAXIMIZED);
    window->setWindowState(Qt::WindowMaximized);  // as a window manager may ask
    platform::ProcessPendingMessages();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(OuterHeight(dlg), height);
    EXPECT_EQ(OuterWidth(dlg), width);
    dlg.SaveSettings();
    EXPECT_EQ(dlg.m_settings.m_rcMain.bottom - dlg.m_settings.m_rcMain.top, height);
    EXPECT_EQ(dlg.m_settings.m_rcMain.right - dlg.m_settings.m_rcMain.left, width);
  }
}

TEST(MainDlgLayout, ARememberedRectangleOfAnotherSizeOpensInItsLayoutsSize) {
  // A rectangle saved while the window was maximised or resized by hand.
  struct Case {
    const char* setting;
    int height;
  };
  for (const Case& c : {Case{"1", 523}, Case{"0", 121}}) {
    SCOPED_TRACE(c.setting);
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("TAVEK.INI"), std::string("[Position etc]\r\nSetting=") + c.setting +
                                                "\r\nX1=30\r\nX2=800\r\nY1=10\r\nY2=590\r\n");
    CMainDlg dlg;
    dlg.Create();
    const RECT r = dlg.GetWindowRect();
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(dlg.GetDlgItem(1000).widget()->window()->width(), dlg.DluToPixelX(211));
    EXPECT_EQ(r.bottom - r.top, c.height);
  }
}

TEST(MainDlgLayout, ASaveWhileMinimisedKeepsTheRememberedRectangle) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"),
                   "[Position etc]\r\nSetting=0\r\nX1=40\r\nX2=462\r\nY1=30\r\nY2=151\r\n");
  CMainDlg dlg;
  dlg.Create();
  dlg.ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(dlg.IsIconic());
  // Where a desktop puts a minimised window says nothing of where it stands.
  dlg.GetDlgItem(1000).widget()->window()->move(-32000, -32000);
  dlg.SaveSettings();
  const std::string saved = tests::ReadFile(cwd.file("TAVEK.INI"));
  EXPECT_NE(saved.find("X1=40\r\nX2=462\r\nY1=30\r\nY2=151\r\n"), std::string::npos) << saved;
}

TEST(MainDlgLayout, Screenshots) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  ASSERT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("main_expanded.png")));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1040, BN_CLICKED), 0);
  ASSERT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("main_compact.png")));
}

}  // namespace
