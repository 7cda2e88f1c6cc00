// The envelope pipelined (RFC 2920) in the EHLO mode: against a server of the
// tests' own over STARTTLS that offers PIPELINING or not, answers in pieces or
// all at once, and refuses a recipient in the middle; and against aiosmtpd
// offering it, many recipients delivered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "notify/session/smtp_session.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"
#include "support/test_ca.h"

namespace {

using tests::SessionRig;
using tests::TestCa;
using Lines = std::vector<std::string>;

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> ServerArgs(int recipients, bool offer, int refuse, bool pieces) {
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  std::vector<std::string> a{"--cert", cert.cert, "--key", cert.key, "--recipients", std::to_string(recipients)};
  if (offer) a.push_back("--offer");
  if (refuse > 0) a.insert(a.end(), {"--refuse", std::to_string(refuse)});
  if (pieces) a.push_back("--pieces");
  return a;
}

void SetUpMail(SessionRig& rig, const std::string& server, int recipients) {
  std::string list;
  for (int i = 1; i <= recipients; ++i) list += "r" + std::to_string(i) + "@example.jp\r\n";
  tests::WriteFile(rig.cwd.file("MAIL.LST"), list);
  tests::WriteFile(rig.cwd.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
  rig.SetMail(server, "mail.txt");
  rig.settings.m_nMailSecurity = 1;
  rig.settings.m_strMailFrom = "taro@example.jp";
}

TEST(SmtpPipelining, TheEnvelopeGoesInOneWriteAndTheRepliesAreCountedHoweverTheyArrive) {
  tests::TrustedCa trusted;
  for (const bool pieces : {false, true}) {
    SCOPED_TRACE(pieces ? "replies in pieces" : "replies all at once");
    tests::ServerProcess server("pipelining_smtp.py", ServerArgs(3, true, 0, pieces));
    SessionRig rig;
    SetUpMail(rig, server.address(), 3);
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
    const Lines t = server.Transcript();
    EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
    EXPECT_TRUE(Has(t, "envelope in one piece"));
    EXPECT_TRUE(Has(t, "> mail from: <taro@example.jp>"));
    EXPECT_TRUE(Has(t, "> rcpt to: <r3@example.jp>"));
    EXPECT_TRUE(Has(t, "> data"));
    EXPECT_TRUE(Has(t, "quit with the mail"));
    EXPECT_TRUE(Has(t, "closed"));
    EXPECT_EQ(rig.Smtp().state(), SmtpSession::State::Idle);
  }
}

// One refused recipient: no "data", "quit" at once, the mail failed; whether
// the refusal comes first, in the middle or last.
TEST(SmtpPipelining, ARefusedRecipientSendsQuitAndNoData) {
  tests::TrustedCa trusted;
  for (const int refused : {1, 2, 3}) {
    SCOPED_TRACE(refused);
    tests::ServerProcess server("pipelining_smtp.py", ServerArgs(3, true, refused, refused == 2));
    SessionRig rig;
    SetUpMail(rig, server.address(), 3);
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
    const Lines t = server.Transcript();
    EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了") << rig.host.log;
    EXPECT_TRUE(Has(t, "envelope in one piece"));
    EXPECT_TRUE(Has(t, "> quit"));
    EXPECT_FALSE(Has(t, "> data"));
    EXPECT_TRUE(Has(t, "closed"));
  }
}

// Without PIPELINING the client waits for each reply, as it always did.
TEST(SmtpPipelining, AServerWithoutItGetsOneCommandPerReply) {
  tests::TrustedCa trusted;
  tests::ServerProcess server("pipelining_smtp.py", ServerArgs(3, false, 0, false));
  SessionRig rig;
  SetUpMail(rig, server.address(), 3);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  const Lines t = server.Transcript();
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  for (const std::string& line : t) EXPECT_EQ(line.rfind("(too early)", 0), std::string::npos) << line;
  EXPECT_TRUE(Has(t, "> rcpt to: <r3@example.jp>"));
  EXPECT_TRUE(Has(t, "> data"));
  EXPECT_FALSE(Has(t, "quit with the mail"));
  EXPECT_TRUE(Has(t, "> quit"));
}

// A real server that offers PIPELINING takes a long list in one transaction.
TEST(SmtpPipelining, ARealServerGetsEveryRecipient) {
  tests::TrustedCa trusted;
  tests::SmtpServer::Options options;
  options.certFile = TestCa::Shared().localhost().cert;
  options.keyFile = TestCa::Shared().localhost().key;
  options.requireStartTls = true;
  options.pipelining = true;
  tests::SmtpServer server(options);
  SessionRig rig;
  SetUpMail(rig, server.address(), 300);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  const std::vector<tests::SmtpServer::Mail> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  ASSERT_EQ(mails[0].to.size(), 300u);
  EXPECT_EQ(mails[0].to[299], "r300@example.jp");
}

}  // namespace
