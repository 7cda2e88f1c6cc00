// The FTP session driven without any window: the run and its host are a
// recorder and a plain message window, the peers a real FTP server and
// scripted servers on loopback.
#include "notify/session/ftp_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/net_conn.h"
#include "net/net_messages.h"
#include "net/reply_pipeline.h"
#include "platform/sockets.h"
#include "settings/globals.h"
#include "support/fake_adapters.h"
#include "support/ftp_server.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/when_blocking.h"

namespace {

using tests::SessionRig;
using Lines = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FtpSession, UploadsTheListAndReportsEachStepToItsHost) {
  tests::FtpServer server;
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("a.html"), "<p>A %IPADDRESS%</p>");
  tests::WriteFile(rig.cwd.file("b.html"), "<p>B</p>");
  rig.SetFtp(server.address(), "a.html;b.html");
  rig.Start();
  EXPECT_EQ(rig.host.button, "転送ｷｬﾝｾﾙ");
  EXPECT_EQ(rig.Ftp().state(), FtpSession::State::Greeting);
  ASSERT_TRUE(rig.WaitUntilIdle());

  EXPECT_EQ(server.UploadedFiles(), (Lines{"b.html", "index.html"}));
  EXPECT_EQ(server.File("index.html"), std::string("<p>A ") + SessionRig::kAddress + "</p>");
  EXPECT_EQ(server.Commands(), (Lines{"user", "pass", "cwd", "type", "port", "stor", "port", "stor", "quit"}));
  EXPECT_EQ(rig.host.statuses, (Lines{"FTP接続中", "FTP認証中", "ﾌｧｲﾙ1転送中", "ﾌｧｲﾙ2転送中", "転送成功"}));
  EXPECT_EQ(rig.host.button, "手動転送");
  // The success icon and, with no sound set, the beep (an empty file name).
  EXPECT_EQ(rig.host.events, (Lines{"tray success", "sound "}));
  EXPECT_EQ(rig.host.log.rfind("Starting FTP Connection.\r\n220", 0), 0u) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, "s3cret"));
  EXPECT_EQ(rig.Ftp().state(), FtpSession::State::Idle);
  EXPECT_FALSE(rig.Ftp().Active());
  EXPECT_FALSE(rig.Ftp().Quitting());
  EXPECT_EQ(rig.Ftp().ItemIndex(), 0);
}

TEST(FtpSession, ARefusalQuitsAndTheRunReportsTheFailure) {
  struct Case {
    const char* script;
    Lines transcript;
  };
  const Lines login = {"> user alice", "> pass s3cret", "> cwd pub", "> type a", ""};
  auto with = [&](Lines tail) {
    Lines all = login;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Case cases[] = {
      {"refused_stor", with({"> stor index.html", "> quit", "end"})},
      // Only a preliminary reply starts the upload: no data goes out.
      {"stor_2xx", with({"> stor index.html", "> quit", "data: 0 bytes", "end"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    tests::ScriptedServer server(c.script);
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("a.html"), "a");
    rig.SetFtp(server.address(), "a.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "FTP異常終了");
    EXPECT_EQ(rig.host.events, (Lines{"tray failure", "sound "}));
    Lines transcript = server.Transcript();
    // The "port" line names an ephemeral port: only its verb is compared.
    for (std::string& line : transcript) {
      if (line.rfind("> port ", 0) == 0) line.clear();
    }
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_TRUE(Contains(rig.host.log, "221 Bye\r\n")) << rig.host.log;
  }
}

// A server that sends "150" to "stor" before it connects to the data port:
// the reply arrives while the step waits for the data connection. An FD_WRITE
// during that wait must not hand it over: the step that waits gets it after
// its accept has returned, and the file goes out whole.
TEST(FtpSession, AReplyHeldDuringTheDataPortWaitIsNotHandedOverByFdWrite) {
  tests::ScriptedServer server("preliminary_first");
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("a.html"), "<p>%IPADDRESS%</p>");
  rig.SetFtp(server.address(), "a.html");
  bool heldDuringWait = false;
  bool checked = false;
  tests::WhenBlocking([&] {
    // Once the "150" has arrived (it is gathered, not handed over), an
    // FD_WRITE of the control connection reaches the run inside the wait.
    ASSERT_TRUE(tests::WaitFor([&] { return Contains(rig.run.PendingReply(), "150"); }, 5000));
    g_ServerConn.m_hWndOwner->SendMessage(WM_SOCKET_EVENT, g_ServerConn.m_sockCtrl, MAKELPARAM(platform::kFdWrite, 0));
    heldDuringWait = platform::WSAIsBlocking() && !Contains(rig.host.log, "150") &&
                     rig.Ftp().state() == FtpSession::State::Stor;
    checked = true;
  });
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_TRUE(checked);
  EXPECT_TRUE(heldDuringWait) << rig.host.log;
  EXPECT_EQ(rig.host.Status(), "転送成功");
  const Lines transcript = server.Transcript();
  EXPECT_NE(std::find(transcript.begin(), transcript.end(), std::string("data: <p>") + SessionRig::kAddress + "</p>"),
            transcript.end());
}

TEST(FtpSession, AServerThatNeverConnectsIsEndedByTheTimeOutInsideTheWait) {
  tests::ScriptedServer server("no_data_connection");
  SessionRig rig;
  g_nTimeoutSec = 1;
  tests::WriteFile(rig.cwd.file("a.html"), "a");
  rig.SetFtp(server.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle(10000));
  EXPECT_EQ(rig.host.Status(), "転送ｷｬﾝｾﾙ");
  EXPECT_TRUE(Contains(rig.host.log, "Brockin call canceled!!\r\nFTP conection canceled!!\r\n")) << rig.host.log;
  EXPECT_FALSE(platform::WSAIsBlocking());
  EXPECT_EQ(rig.Ftp().state(), FtpSession::State::Idle);
}

// Neither server is found: the FTP session hands over to the mail session.
// The servers are named by the machine's own name, which resolves to its
// adapters' addresses only, and the adapter list cannot be read: no lookup
// leaves the machine.
TEST(FtpSession, AServerThatIsNotFoundGoesOnToTheMailSession) {
  SessionRig rig;
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  rig.SetFtp(std::string(name) + ":2121", "a.html");
  rig.SetMail(name, "mail.txt");
  tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.log,
            "Warning!!! Can't find FTP sever.\r\nCheck FTP server address or DNS server!!\r\n"
            "Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  EXPECT_EQ(rig.host.statuses, (Lines{"FTP接続中", "SMTP接続中", "ｻｰﾊﾞｱﾄﾞﾚｽ不正"}));
}

}  // namespace
