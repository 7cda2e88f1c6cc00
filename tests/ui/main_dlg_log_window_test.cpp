// The log window (ﾛｸﾞ): the whole log of the session's runs in a window of its
// own, resizable, not modal, selectable and copyable; and the reason of a
// failure in the notification-area tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <string>

#include "platform/text.h"
#include "platform/text_window.h"
#include "res/menu_template.h"
#include "support/ftp_server.h"
#include "support/temp_dir.h"
#include "support/transfer_window.h"
#include "ui/main_dlg.h"

namespace {

using platform::text::Sjis;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Two runs refused at the login, the window opened after the first: it holds
// both runs, each after its start line, and follows the second as it goes,
// while the main window stays usable.
TEST(LogWindow, HoldsEveryRunOfTheSessionAndFollowsTheLog) {
  tests::FtpServer server;
  tests::TransferWindow w;
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.SetFtp(server.address(), "a.html", "alice", "wrong");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(w.dlg.LogWindow(), nullptr);

  w.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1120, BN_CLICKED), 0);
  platform::TextWindow* window = w.dlg.LogWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->Text(), w.dlg.SessionLog());

  // Not modal: the main window's button starts the next run meanwhile.
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  const std::string text = window->Text();
  EXPECT_EQ(text, w.dlg.SessionLog());
  EXPECT_EQ(Count(text, "\r\n---- "), 1) << text;  // the second run's start line
  EXPECT_EQ(text.rfind("---- ", 0), 0u) << text;   // the first run's
  EXPECT_EQ(Count(text, "Starting FTP Connection.\r\n"), 2) << text;
  EXPECT_EQ(Count(text, "\r\n530 "), 2) << text;
  // The main window's log holds the last run only.
  EXPECT_EQ(Count(w.Log(), "Starting FTP Connection.\r\n"), 1);
  EXPECT_TRUE(window->ShowsEnd());

  // Resizable, and the copy button copies all of it.
  window->Resize(900, 600);
  EXPECT_EQ(window->Width(), 900);
  EXPECT_EQ(window->Height(), 600);
  window->CopyAll();
  EXPECT_EQ(window->SelectedText(), text);
  EXPECT_EQ(platform::text::FromQString(QApplication::clipboard()->text()).size() + Count(text, "\r\n"), text.size());
  EXPECT_TRUE(window->SaveScreenshot(tests::ScreenshotPath("log_window.png")));

  // Closed, it is opened again from the popup menu with the same text.
  window->Close();
  EXPECT_FALSE(window->IsVisible());
  w.dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_LOG, 0), 0);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->Text(), text);
}

// The failure's reason is the run's last log line that tells of one.
TEST(LogWindow, TheFailureReasonIsTheLastLineThatTellsOfAFailure) {
  struct Case {
    const char* log;
    const char* reason;
  };
  const Case cases[] = {
      {"Starting FTP Connection.\r\n220 Ready\r\n530 Login incorrect.\r\n221 Bye\r\n", "530 Login incorrect."},
      {"Starting SMTP Connection.\r\nCan't connect to the server 127.0.0.1 port 25: connection refused!!\r\n",
       "Can't connect to the server 127.0.0.1 port 25: connection refused!!"},
      {"530 No.\r\nStarting SMTP Connection.\r\n220 Ready\r\n554 Refused\r\n221 Bye\r\n", "554 Refused"},
      {"Starting FTP Connection.\r\n220 Ready\r\n226 Done\r\n221 Bye\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_EQ(CMainDlg::FailureReason(c.log), c.reason);
  }
}

TEST(LogWindow, TheTrayTipSaysWhyTheLastRunFailed) {
  tests::FtpServer server;
  tests::TransferWindow w;
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.SetFtp(server.address(), "a.html", "alice", "wrong");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  const std::string tip = w.dlg.TrayTipText();
  EXPECT_NE(tip.find(Sjis("FTP異常終了")), std::string::npos) << tip;
  EXPECT_NE(tip.find("\n530 "), std::string::npos) << tip;

  // A success says nothing more.
  w.SetFtp(server.address(), "a.html");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(w.dlg.TrayTipText().find("530"), std::string::npos) << w.dlg.TrayTipText();
}

}  // namespace
