// Mail to a server on IPv6 (aiosmtpd on ::1): plain SMTP, and submission with
// STARTTLS and a login, whose EHLO names the connection's IPv6 address as an
// address literal when the host has no full name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sockets.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"
#include "support/test_ca.h"

namespace {

using tests::SessionRig;
using tests::SmtpServer;
using tests::TestCa;

TEST(SmtpIpv6, DeliversTheMailToAServerOnIpv6) {
  tests::TrustedCa trusted;
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  const std::string ehloName = std::string(name).find('.') != std::string::npos ? name : "[IPv6:::1]";
  SmtpServer::Options submission;
  submission.ipv6 = true;
  submission.certFile = TestCa::Shared().selfSigned().cert;
  submission.keyFile = TestCa::Shared().selfSigned().key;
  submission.requireStartTls = true;
  submission.user = "taro";
  submission.password = "s3cret";
  SmtpServer::Options plain;
  plain.ipv6 = true;
  struct Case {
    const char* name;
    SmtpServer::Options server;
    int security;
    std::string helo;
  };
  const Case cases[] = {
      {"plain", plain, 0, name},
      {"STARTTLS and a login, the certificate pinned", submission, 1, ehloName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer server(c.server);
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("MAIL.LST"), "hanako@example.jp\r\n");
    tests::WriteFile(rig.cwd.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
    rig.SetMail(server.address(), "mail.txt");
    rig.settings.m_nMailSecurity = c.security;
    rig.settings.m_bMailAuth = c.security != 0 ? 1 : 0;
    rig.settings.m_strMailAccount = "taro";
    rig.settings.m_strMailPassword = "s3cret";
    rig.settings.m_strMailCertificate = c.security != 0 ? TestCa::Shared().selfSigned().sha256 : "";
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
    const std::vector<SmtpServer::Mail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u) << rig.host.log;
    EXPECT_EQ(mails[0].helo, c.helo);
    EXPECT_EQ(mails[0].tls, c.security != 0);
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"hanako@example.jp"});
  }
}

}  // namespace
