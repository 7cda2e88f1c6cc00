// How the sessions end when the server hangs up, breaks off, never answers
// "quit", refuses the connection or floods it; and replies that arrive line by
// line. Driven without any window against scripted servers on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "notify/session/ftp_session.h"
#include "notify/session/server_session.h"
#include "support/server_process.h"
#include "support/session_rig.h"

namespace {

using tests::SessionRig;
using Lines = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A loopback port that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(ConnectionLoss, AnFtpServerThatHangsUpEndsTheSessionAtOnce) {
  struct Case {
    const char* script;  // nullptr: a port that refuses the connection
    const char* word;    // the run's result
    const char* logged;  // a part of the log
  };
  const Case cases[] = {
      // Refused and hung up before "quit" could be answered: the refusal is the result.
      {"refuse_and_close", "FTP異常終了", "530 Non-anonymous sessions must use encryption.\r\n"},
      {"close_after_user", "FTP異常終了", "Connection closed by the server!!\r\n"},
      // The line names the server, its port and the system's reason.
      {nullptr, "FTP異常終了", "Can't connect to the server 127.0.0.1 port "},
      // The file went out; the server hung up instead of answering "quit".
      {"upload_then_quit_closed", "転送成功", "226 Transfer complete\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script ? c.script : "refused");
    std::unique_ptr<tests::ScriptedServer> server;
    RefusingPort refusing;
    if (c.script) server = std::make_unique<tests::ScriptedServer>(c.script);
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("a.html"), "a");
    rig.SetFtp(server ? server->address() : refusing.address(), "a.html");
    QElapsedTimer clock;
    clock.start();
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    // Well before the 60 s time-out (and without the "quit" wait).
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(rig.host.Status(), c.word);
    EXPECT_TRUE(Contains(rig.host.log, c.logged)) << rig.host.log;
    if (!c.script) {
      const std::string port = refusing.address().substr(refusing.address().find(':') + 1);
      EXPECT_TRUE(Contains(rig.host.log, "127.0.0.1 port " + port + ": connection refused!!\r\n")) << rig.host.log;
    }
    EXPECT_FALSE(Contains(rig.host.log, "canceled")) << rig.host.log;
    EXPECT_EQ(rig.Ftp().state(), FtpSession::State::Idle);
  }
}

// "quit" never answered: the session ends after the short wait, as a success.
TEST(ConnectionLoss, AnUnansweredQuitIsTheNormalEnd) {
  tests::ScriptedServer server("upload_then_quit_unanswered");
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("a.html"), "a");
  rig.SetFtp(server.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle(kQuitWaitMs + 5000));
  EXPECT_EQ(rig.host.Status(), "転送成功");
  EXPECT_FALSE(Contains(rig.host.log, "canceled")) << rig.host.log;
  const Lines transcript = server.Transcript();
  EXPECT_NE(std::find(transcript.begin(), transcript.end(), "closed"), transcript.end());
}

TEST(ConnectionLoss, AMailServerThatHangsUpInsteadOfAnsweringQuitDeliveredTheMail) {
  tests::ScriptedServer server("smtp_quit_closed");
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
  rig.SetMail(server.address(), "mail.txt");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle(4000));
  EXPECT_EQ(rig.host.Status(), "転送成功");
}

// The greeting arrives line by line, an inner line beginning with a blank:
// "user" goes only after its last line.
TEST(ConnectionLoss, AGreetingThatArrivesLineByLineIsOneReply) {
  tests::ScriptedServer server("greeting_in_pieces");
  SessionRig rig;
  rig.SetFtp(server.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(server.Transcript(), (Lines{"> user alice", "> quit", "end"}));
  EXPECT_TRUE(Contains(rig.host.log,
                       "220-Welcome to the scripted server\r\n This line belongs to the greeting too\r\n220 Ready\r\n"
                       "530 Login incorrect\r\n"))
      << rig.host.log;
}

// A reply that never ends fails the session once it passes the limit; a long
// reply that does end goes into the log only in part, with a mark.
TEST(ConnectionLoss, RepliesTooLongForTheBufferOrTheLog) {
  {
    tests::ScriptedServer server("long_reply");
    SessionRig rig;
    rig.SetFtp(server.address(), "a.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "FTP異常終了");
    EXPECT_EQ(rig.host.log, "Starting FTP Connection.\r\nServer reply too long!! Connection closed.\r\n");
  }
  {
    tests::ScriptedServer server("big_greeting");
    SessionRig rig;
    rig.SetFtp(server.address(), "a.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "FTP異常終了");
    EXPECT_TRUE(Contains(rig.host.log, "220-line 000 ")) << rig.host.log;
    EXPECT_FALSE(Contains(rig.host.log, "220 Ready"));
    EXPECT_TRUE(Contains(rig.host.log, " more bytes of this reply not shown]\r\n530 Login incorrect\r\n"));
    EXPECT_LT(rig.host.log.size(), kLogReplyLimit + 200);
  }
}

}  // namespace
