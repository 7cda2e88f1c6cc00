// The transfer run: its early endings, the choice of session, the result word
// for every failure combination, the failed lookups, and how it treats a lookup
// that completes after its session was cancelled.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSysInfo>
#include <memory>
#include <string>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "net/net_conn.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/loopback_listener.h"
#include "support/fake_adapters.h"
#include "support/ftp_server.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/transfer_window.h"

namespace {

using platform::text::Sjis;
using tests::TransferWindow;

std::string OwnHostName() { return QSysInfo::machineHostName().toStdString(); }

// A run started as the scheduler starts one: kind, busy flag and the cancel
// text on button 1018, then RunTransfer with the members as they are.
void StartAsScheduled(TransferWindow& w, int kind) {
  w.Run().BeginRun(kind);
  w.dlg.RunTransfer();
}

TEST(TransferRun, WithBothOptionsOffEndsAtOnceAndKeepsTheLog) {
  TransferWindow w;
  w.dlg.AppendLog("earlier run\r\n");
  StartAsScheduled(w, 1);
  EXPECT_FALSE(w.Run().TransferBusy());
  EXPECT_EQ(w.ButtonText(), "手動転送");
  EXPECT_EQ(w.Log(), "earlier run\r\n");
  EXPECT_EQ(w.Status(), "");
}

TEST(TransferRun, RefusesToPublishALoopbackOrPlaceholderAddress) {
  for (const char* address : {"127.0.0.1", "0.0.0.0"}) {
    SCOPED_TRACE(address);
    TransferWindow w;
    w.SetFtp("127.0.0.1:1", "a.html");
    w.dlg.UpdateData(TRUE);
    w.dlg.m_settings.m_strAddress = address;
    w.dlg.AppendLog("earlier run\r\n");
    StartAsScheduled(w, 1);
    EXPECT_EQ(w.Status(), "IPｱﾄﾞﾚｽ不正");
    EXPECT_EQ(w.ButtonText(), "手動転送");
    EXPECT_FALSE(w.Run().TransferBusy());
    EXPECT_FALSE(w.Ftp().Active());
    EXPECT_EQ(g_ServerConn.m_sockCtrl, platform::INVALID_SOCKET);
    EXPECT_EQ(w.Log(), "earlier run\r\n");
  }
}

TEST(TransferRun, WithoutFilesOfItsKindEndsWithFileMissing) {
  struct Case {
    const char* what;
    bool ftp, mail;
    const char* startHtml;
    const char* startText;
  };
  const Case cases[] = {
      {"FTP only, no start list", true, false, "", "mail.txt"},
      {"mail only, no start text", false, true, "a.html", ""},
      {"both, neither", true, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransferWindow w;
    w.SetCheck(1000, c.ftp ? 1 : 0);
    w.SetCheck(1001, c.mail ? 1 : 0);
    w.SetText(1010, c.startHtml);
    w.SetText(1017, c.startText);
    w.SetText(1014, "end.html");  // the end files are not a manual transfer's
    w.SetText(1026, "end.txt");
    w.dlg.AppendLog("earlier run\r\n");
    w.PressTransfer();
    EXPECT_EQ(w.Status(), "ファイル無");
    EXPECT_EQ(w.ButtonText(), "手動転送");
    EXPECT_FALSE(w.Run().TransferBusy());
    EXPECT_EQ(w.Log(), "");  // emptied before the files are looked at
  }
}

TEST(TransferRun, WithNoStartListOnlyTheMailSessionRuns) {
  tests::FtpServer server;
  tests::ScriptedServer mailServer("silent");  // the mail session waits for its greeting
  TransferWindow w;
  w.SetFtp(server.address(), "");
  w.SetText(1014, "end.html");
  w.SetMail(mailServer.address(), "mail.txt");
  w.PressTransfer();
  tests::WaitFor([] { return false; }, 200);
  EXPECT_FALSE(w.Ftp().Active());
  EXPECT_TRUE(w.Run().TransferBusy());  // the mail session has the run
  EXPECT_EQ(w.Log().find("FTP"), std::string::npos) << w.Log();
  EXPECT_TRUE(server.Commands().empty());
  w.PressTransfer();  // cancelled: a failed run with FTP on names the missing list
  EXPECT_EQ(w.Status(), "FTPﾌｧｲﾙ不足");
}

TEST(TransferRun, ShowsTheResultWordOfTheFlags) {
  struct Case {
    int flags;
    int kind;
    bool ftp, mail;
    const char* word;
  };
  // The start files are set, the end files are not.
  const Case cases[] = {
      {0x00, 1, true, true, "転送成功"},
      {0x00, 2, true, true, "転送成功"},  // whatever the lists hold
      {0x02, 1, true, false, "FTP異常終了"},
      {0x10, 1, false, true, "ﾒｰﾙ異常終了"},
      {0x12, 1, true, true, "FTP&ﾒｰﾙ異常終了"},
      {0x04, 1, true, true, "FTPｱﾄﾞﾚｽ不正"},
      {0x20, 1, true, true, "SMTPｱﾄﾞﾚｽ不正"},
      {0x24, 1, true, true, "ｻｰﾊﾞｱﾄﾞﾚｽ不正"},
      {0x40, 1, true, true, "転送ｷｬﾝｾﾙ"},
      {0x14, 1, true, true, "FTP&ﾒｰﾙ異常終了"},
      {0x22, 1, true, true, "FTP&ﾒｰﾙ異常終了"},
      {0x42, 1, true, true, "転送ｷｬﾝｾﾙ"},
      {0x50, 1, true, true, "転送ｷｬﾝｾﾙ"},
      {0x60, 1, true, true, "転送ｷｬﾝｾﾙ"},
      // A list of the kind that is empty names the missing file; mail's comes last.
      {0x02, 2, true, false, "FTPﾌｧｲﾙ不足"},
      {0x12, 2, true, true, "ﾒｰﾙﾌｧｲﾙ不足"},
      {0x10, 2, false, true, "ﾒｰﾙﾌｧｲﾙ不足"},
      {0x01, 1, true, true, "before"},  // no word: the status line keeps its text
  };
  TransferWindow w;
  w.SetText(1010, "a.html");
  w.SetText(1017, "mail.txt");
  w.dlg.UpdateData(TRUE);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " kind " + std::to_string(c.kind));
    w.dlg.m_settings.m_bFtp = c.ftp ? 1 : 0;
    w.dlg.m_settings.m_bMail = c.mail ? 1 : 0;
    w.dlg.GetDlgItem(1048).SetText("before");
    w.Run().BeginRun(c.kind);
    w.Run().Adopt(w.dlg.m_settings);
    w.Run().Gather(c.flags);
    w.dlg.ShowRunResult();
    EXPECT_EQ(w.Status(), c.word);
    EXPECT_EQ(w.Run().ResultFlags(), 0);
    EXPECT_FALSE(w.Run().TransferBusy());
    EXPECT_EQ(w.ButtonText(), "手動転送");
  }
}

TEST(TransferRun, AnFtpServerThatIsNotFoundEndsTheRun) {
  TransferWindow w;
  w.SetFtp(OwnHostName() + ":2121", "a.html");
  tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};  // the own name resolves to nothing
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(w.Status(), "FTPｱﾄﾞﾚｽ不正");
  EXPECT_EQ(w.Log(), "Warning!!! Can't find FTP sever.\r\nCheck FTP server address or DNS server!!\r\n");
  EXPECT_FALSE(w.dlg.IsTimerRunning(TIMER_TRANSFER_TIMEOUT));
  EXPECT_FALSE(w.Ftp().Active());
}

TEST(TransferRun, AnSmtpServerThatIsNotFoundEndsTheRunWithWhatWentBefore) {
  struct Case {
    int before;
    const char* word;
  };
  const Case cases[] = {{0, "SMTPｱﾄﾞﾚｽ不正"}, {RESULT_FTP_NOT_FOUND, "ｻｰﾊﾞｱﾄﾞﾚｽ不正"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TransferWindow w;
    w.SetMail(OwnHostName(), "mail.txt");
    w.dlg.UpdateData(TRUE);
    tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};
    // The mail session waiting for its server's lookup, with what the run
    // gathered before it.
    w.Run().BeginRun(1);
    w.Run().Adopt(w.dlg.m_settings);
    w.Run().Gather(c.before);
    ASSERT_TRUE(w.Smtp().Start());
    ASSERT_NE(w.Smtp().Lookup(), 0u);
    ASSERT_TRUE(w.WaitUntilIdle());
    EXPECT_EQ(w.Status(), c.word);
    EXPECT_EQ(w.Log(), "Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
    EXPECT_FALSE(w.Smtp().Active());
    EXPECT_FALSE(w.dlg.IsTimerRunning(TIMER_TRANSFER_TIMEOUT));
  }
}

TEST(TransferRun, ALookupThatCompletesAfterTheCancelOpensNothing) {
  tests::LoopbackListener listener;
  TransferWindow w;
  w.SetFtp(OwnHostName() + ":" + std::to_string(listener.port()), "a.html");
  w.adapters.Set({"127.0.0.1"});  // the own name now resolves to the listener's address
  w.PressTransfer();
  ASSERT_NE(w.Ftp().Lookup(), 0u);
  w.PressTransfer();  // cancelled before the lookup completes
  EXPECT_EQ(w.Status(), "転送ｷｬﾝｾﾙ");
  tests::WaitFor([] { return false; }, 300);  // the completion arrives
  EXPECT_EQ(w.Log(), "FTP conection canceled!!\r\n");
  EXPECT_EQ(g_ServerConn.m_sockCtrl, platform::INVALID_SOCKET);
  EXPECT_FALSE(listener.Pending(200));
}

TEST(TransferRun, AnyTimeOutSettingArmsTheTimer) {
  tests::ScriptedServer server("silent");
  TransferWindow w;
  w.SetFtp(server.address(), "a.html");
  g_nTimeoutSec = 3000000;  // more milliseconds than the timer takes
  w.PressTransfer();
  EXPECT_TRUE(w.dlg.IsTimerRunning(TIMER_TRANSFER_TIMEOUT));
  w.PressTransfer();
  EXPECT_EQ(w.Status(), "転送ｷｬﾝｾﾙ");
}

}  // namespace
