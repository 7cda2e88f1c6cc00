// The FTP session against scripted servers (tests/support/scripted), each with
// one behaviour: how replies are assembled, refusals, stalls, and the data
// connection's wait and peer check. The transcript is what the server saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/sockets.h"
#include "settings/globals.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/transfer_window.h"
#include "ui/control_ids.h"

namespace {

using tests::ScriptedServer;
using tests::TransferWindow;
using Lines = std::vector<std::string>;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A run of the start list "a.html" against the server, to its end.
struct ScriptedRun {
  explicit ScriptedRun(const std::string& script) : server(script) {
    tests::WriteFile(w.cwd.file("a.html"), "<p>%IPADDRESS%</p>");
    w.SetFtp(server.address(), "a.html");
  }
  void Start() { w.PressTransfer(); }
  void ToTheEnd() {
    Start();
    EXPECT_TRUE(w.WaitUntilIdle());
  }
  ScriptedServer server;
  TransferWindow w;
};

TEST(FtpReplies, AssemblesRepliesThatArriveInPiecesOrTogether) {
  struct Case {
    const char* script;
    Lines transcript;
    const char* logged;  // the first reply, as the log shows it
  };
  const Case cases[] = {
      {"split_reply", {"> user alice", "> quit", "end"}, "220 Ready\r\n530"},
      {"multiline_greeting", {"> user alice", "> quit", "end"},
       "220-Hello\r\n220-This server is scripted\r\n220 Ready\r\n530"},
      // One reply whose class is the first one's: "user" follows, and then "pass".
      {"two_replies", {"> user alice", "> pass s3cret", "> quit", "end"}, "220 Ready\r\n530 Go away\r\n331"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptedRun run(c.script);
    run.ToTheEnd();
    EXPECT_EQ(run.server.Transcript(), c.transcript);
    EXPECT_EQ(run.w.Status(), "FTP異常終了");
    EXPECT_EQ(run.w.Log().find(std::string("Starting FTP Connection.\r\n") + c.logged), 0u) << run.w.Log();
  }
}

TEST(FtpReplies, ACompletionReplyToStorFailsTheSessionWithoutData) {
  ScriptedRun run("stor_2xx");
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "FTP異常終了");
  const Lines transcript = run.server.Transcript();
  ASSERT_GE(transcript.size(), 3u);
  EXPECT_EQ(transcript[transcript.size() - 3], "> quit");
  EXPECT_EQ(transcript[transcript.size() - 2], "data: 0 bytes");
}

TEST(FtpReplies, ARefusedStorEndsTheWaitForTheDataConnection) {
  ScriptedRun run("refused_stor");
  g_nTimeoutSec = 20;  // the time-out would end it as cancelled
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "FTP異常終了");
  EXPECT_EQ(run.server.Transcript().back(), "end");
  EXPECT_EQ(run.w.Log().find("Brockin"), std::string::npos);
}

TEST(FtpReplies, APreliminaryReplyBeforeTheDataConnectionStillUploads) {
  ScriptedRun run("preliminary_first");
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "転送成功");
  const Lines transcript = run.server.Transcript();
  EXPECT_NE(std::find(transcript.begin(), transcript.end(), "data: <p>192.0.2.7</p>"), transcript.end());
  EXPECT_EQ(transcript.back(), "end");
}

TEST(FtpDataConnection, ClosesAConnectionFromAnotherAddressAndTakesTheServers) {
  ScriptedRun run("foreign_data_peer");
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "転送成功");
  const Lines transcript = run.server.Transcript();
  ASSERT_GE(transcript.size(), 6u);
  EXPECT_EQ(transcript[5], "> stor index.html");
  EXPECT_EQ(transcript[6], "foreign: closed");
  EXPECT_EQ(transcript[7], "data: <p>192.0.2.7</p>");
}

TEST(FtpStall, ASilentServerIsEndedByTheTimeOut) {
  ScriptedRun run("silent");
  g_nTimeoutSec = 1;
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "転送ｷｬﾝｾﾙ");
  EXPECT_EQ(run.w.Log(), "Starting FTP Connection.\r\nFTP conection canceled!!\r\n");
  EXPECT_EQ(run.server.Transcript(), (Lines{"closed", "end"}));
}

TEST(FtpStall, TheTimeOutCancelsTheWaitForTheDataConnection) {
  ScriptedRun run("no_data_connection");
  g_nTimeoutSec = 1;
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "転送ｷｬﾝｾﾙ");
  const std::string log = run.w.Log();
  EXPECT_NE(log.find("200 Port command successful\r\nBrockin call canceled!!\r\nFTP conection canceled!!\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(run.server.Transcript().back(), "end");
}

// The word that a reply brings reaches the status line with the log's lines,
// although no further reply comes to carry it: here while the session waits
// for the data connection.
TEST(FtpStall, TheStatusOfAReplyIsShownWhileTheSessionWaits) {
  ScriptedRun run("no_data_connection");
  g_nTimeoutSec = 3;
  std::string status;
  bool logged = false;
  tests::WhenBlocking([&] {
    tests::WaitFor([&] { return run.w.Status() == "ﾌｧｲﾙ1転送中"; }, 2000);
    status = run.w.Status();
    logged = run.w.dlg.GetDlgItem(IDC_LOG).GetText().find("200 Port command successful") != std::string::npos;
  });
  run.ToTheEnd();
  EXPECT_EQ(status, "ﾌｧｲﾙ1転送中");
  EXPECT_TRUE(logged);
  EXPECT_EQ(run.w.Status(), "転送ｷｬﾝｾﾙ");
}

TEST(FtpStall, TheCancelButtonEndsTheWaitAndTheMailSessionStillRuns) {
  ScriptedRun run("no_data_connection");
  // An SMTP server that never answers: the mail session is still in progress afterwards.
  ScriptedServer mailServer("silent");
  run.w.SetMail(mailServer.address(), "mail.txt");
  bool cancelled = false;
  tests::WhenBlocking([&] {
    run.w.PressTransfer();
    cancelled = true;
  });
  run.Start();
  ASSERT_TRUE(tests::WaitFor([&] { return cancelled && !platform::WSAIsBlocking(); }, 30000));
  EXPECT_EQ(Count(run.w.Log(), "200 Port command successful\r\nBrockin call canceled!!\r\nFTP conection canceled!!\r\n"), 1)
      << run.w.Log();
  EXPECT_FALSE(run.w.Ftp().Active());
  EXPECT_TRUE(run.w.Smtp().Active());  // the run goes on with the mail session
  EXPECT_NE(run.w.Status(), "転送ｷｬﾝｾﾙ");
  // Cancelling that as well ends the run as cancelled.
  run.w.PressTransfer();
  EXPECT_FALSE(run.w.Run().TransferBusy());
  EXPECT_EQ(run.w.Status(), "転送ｷｬﾝｾﾙ");
  EXPECT_EQ(run.server.Transcript().back(), "end");
}

}  // namespace
