// Mail through a submission service: STARTTLS or TLS from the start, the
// login, and every refusal ending as a mail failure with nothing sent in clear.
// Against aiosmtpd on loopback with the tests' own CA.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notify/session/smtp_session.h"
#include "platform/sockets.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"
#include "support/test_ca.h"

namespace {

using tests::SessionRig;
using tests::SmtpServer;
using tests::TestCa;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

SmtpServer::Options Submission(const TestCa::Certificate& cert, bool implicit = false) {
  SmtpServer::Options o;
  o.certFile = cert.cert;
  o.keyFile = cert.key;
  o.requireStartTls = !implicit;
  o.implicitTls = implicit;
  o.user = "taro";
  o.password = "s3cret";
  return o;
}

// The name EHLO gives: the host's full name, or the address literal of the
// connection's local end (loopback here) when the system knows no full name.
std::string EhloName() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  return std::string(name).find('.') != std::string::npos ? name : "[127.0.0.1]";
}

// A rig with the mail set up for the server: a recipient, a text, the login.
void SetUpMail(SessionRig& rig, const SmtpServer& server, int security, bool auth, const std::string& password = "s3cret") {
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "hanako@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
  rig.SetMail(server.address(), "mail.txt");
  rig.settings.m_nMailSecurity = security;
  rig.settings.m_bMailAuth = auth ? 1 : 0;
  rig.settings.m_strMailAccount = "taro";
  rig.settings.m_strMailPassword = password;
  rig.settings.m_strMailFrom = "taro@example.jp";
}

TEST(SmtpSecure, SubmissionWithStartTlsAndALoginDeliversTheMail) {
  tests::TrustedCa trusted;
  struct Case {
    const char* name;
    bool implicit;
    std::vector<std::string> excluded;
    const char* mechanism;
  };
  const Case cases[] = {
      {"STARTTLS, PLAIN", false, {}, "PLAIN"},
      {"STARTTLS, LOGIN", false, {"PLAIN"}, "LOGIN"},
      {"TLS from the start", true, {}, "PLAIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer::Options options = Submission(TestCa::Shared().localhost(), c.implicit);
    options.excluded = c.excluded;
    SmtpServer server(options);
    SessionRig rig;
    SetUpMail(rig, server, c.implicit ? 2 : 1, true);
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
    const std::vector<SmtpServer::Mail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u) << rig.host.log;
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].auth, "taro");
    EXPECT_EQ(mails[0].from, "taro@example.jp");
    EXPECT_EQ(mails[0].to, (std::vector<std::string>{"hanako@example.jp"}));
    EXPECT_EQ(mails[0].helo, EhloName());
    EXPECT_TRUE(Contains(rig.host.log, std::string("Logging in with ") + c.mechanism + ".\r\n")) << rig.host.log;
    // Neither the password nor its encodings reach the log.
    for (const char* secret : {"s3cret", "AHRhcm8AczNjcmV0", "czNjcmV0"}) EXPECT_FALSE(Contains(rig.host.log, secret));
    EXPECT_EQ(rig.Smtp().state(), SmtpSession::State::Idle);
  }
}

// Each refusal ends as a mail failure with a line that says why; no login and
// no mail went out.
TEST(SmtpSecure, ARefusedSecurityOrLoginFailsTheMailAndSendsNothingInClear) {
  tests::TrustedCa trusted;
  const TestCa& ca = TestCa::Shared();
  struct Case {
    const char* name;
    SmtpServer::Options options;
    int security;
    std::string password;
    std::string pin;
    const char* logged;
  };
  SmtpServer::Options noTls;
  noTls.user = "taro";
  noTls.password = "s3cret";
  const Case cases[] = {
      {"wrong password", Submission(ca.localhost()), 1, "wrong", "", "The server refused the login!!\r\n"},
      {"no STARTTLS offered", noTls, 1, "s3cret", "", "The server offers no encryption (STARTTLS)!!\r\n"},
      {"certificate for another name", Submission(ca.otherName()), 1, "s3cret", "", "TLS handshake failed: "},
      {"expired certificate", Submission(ca.expired()), 1, "s3cret", "", "TLS handshake failed: "},
      {"self-signed without a pin", Submission(ca.selfSigned()), 1, "s3cret", "", "TLS handshake failed: "},
      {"self-signed with a wrong pin", Submission(ca.selfSigned()), 1, "s3cret", ca.localhost().sha256,
       "TLS handshake failed: "},
      {"a password only in clear", noTls, 0, "s3cret", "",
       "The server offers no login method that can be used without encryption!!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer server(c.options);
    SessionRig rig;
    SetUpMail(rig, server, c.security, true, c.password);
    rig.settings.m_strMailCertificate = c.pin;
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了") << rig.host.log;
    EXPECT_TRUE(Contains(rig.host.log, c.logged)) << rig.host.log;
    EXPECT_TRUE(server.Mails().empty());
    if (c.password == "s3cret") {
      EXPECT_FALSE(Contains(rig.host.log, "Logging in")) << rig.host.log;
    }
  }
}

// A self-signed server is reached with its pinned fingerprint instead of the CA.
TEST(SmtpSecure, ThePinnedFingerprintOfASelfSignedServer) {
  const TestCa& ca = TestCa::Shared();
  SmtpServer server(Submission(ca.selfSigned()));
  SessionRig rig;
  SetUpMail(rig, server, 1, true);
  rig.settings.m_strMailCertificate = ca.selfSigned().sha256;
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  ASSERT_EQ(server.Mails().size(), 1u);
  EXPECT_TRUE(server.Mails()[0].tls);
}

}  // namespace
