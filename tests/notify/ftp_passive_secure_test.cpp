// The FTP session in passive mode, with FTPS (AUTH TLS or TLS from the first
// byte) and over IPv6, against pyftpdlib on loopback with the tests' own CA:
// what the server sees, what arrives, and every refusal ending as an FTP
// failure with nothing of the login sent in clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "net/net_conn.h"
#include "net/net_messages.h"
#include "notify/session/ftp_session.h"
#include "platform/host_entry.h"
#include "platform/sockets.h"
#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/test_ca.h"

namespace {

using tests::FtpServer;
using tests::SessionRig;
using tests::TestCa;
using Lines = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

FtpServer::Options Ftps(const TestCa::Certificate& cert) {
  FtpServer::Options o;
  o.certFile = cert.cert;
  o.keyFile = cert.key;
  return o;
}

struct FtpSetup {
  FtpSetup(int passiveMode = 1, int securityMode = 0, std::string pinned = "")
      : passive(passiveMode), security(securityMode), pin(std::move(pinned)) {}
  int passive;
  int security;
  std::string pin;
};

void Configure(SessionRig& rig, const FtpServer& server, const FtpSetup& setup, const std::string& list = "a.html") {
  tests::WriteFile(rig.cwd.file("a.html"), "<p>A %IPADDRESS%</p>");
  tests::WriteFile(rig.cwd.file("b.html"), std::string(100000, 'b'));
  rig.SetFtp(server.address(), list);
  rig.settings.m_bFtpPassive = setup.passive;
  rig.settings.m_nFtpSecurity = setup.security;
  rig.settings.m_strFtpCertificate = setup.pin;
}

TEST(FtpPassiveSecure, UploadsInEachModeAndSecurity) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trusted(ca);
  FtpServer::Options noEpsv;
  noEpsv.noEpsv = true;
  // EPSV refused: PASV, whose address (not the server's) is not followed.
  FtpServer::Options elsewhere = noEpsv;
  elsewhere.pasvAddress = "192.0.2.99";
  FtpServer::Options ipv6;
  ipv6.ipv6 = true;
  FtpServer::Options strict = Ftps(ca.localhost());
  strict.requireReuse = true;
  FtpServer::Options implicit = strict;
  implicit.implicitTls = true;
  FtpServer::Options pinned = Ftps(ca.selfSigned());
  pinned.ipv6 = true;
  pinned.implicitTls = true;

  const Lines explicitLogin{"auth", "user", "pass", "pbsz", "prot", "cwd", "type"};
  const Lines implicitLogin{"user", "pass", "pbsz", "prot", "cwd", "type"};
  const auto with = [](Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  struct Case {
    const char* name;
    FtpServer::Options server;
    FtpSetup setup;
    Lines commands;
    Lines events;  // how the protected data connections came up
    const char* modeLine;
  };
  const Case cases[] = {
      {"passive", {}, {}, {"user", "pass", "cwd", "type", "epsv", "stor", "epsv", "stor", "quit"}, {},
       "Passive mode, no encryption.\r\n"},
      {"PASV after EPSV refused", noEpsv, {}, {"user", "pass", "cwd", "type", "epsv", "pasv", "stor", "epsv", "pasv",
                                               "stor", "quit"}, {}, "Passive mode, no encryption.\r\n"},
      {"PASV naming another address", elsewhere, {}, {"user", "pass", "cwd", "type", "epsv", "pasv", "stor", "epsv",
                                                      "pasv", "stor", "quit"}, {}, "Passive mode, no encryption.\r\n"},
      {"IPv6 passive", ipv6, {}, {"user", "pass", "cwd", "type", "epsv", "stor", "epsv", "stor", "quit"}, {},
       "Passive mode, no encryption.\r\n"},
      {"IPv6 active", ipv6, {0, 0, ""}, {"user", "pass", "cwd", "type", "eprt", "stor", "eprt", "stor", "quit"}, {},
       nullptr},
      {"explicit FTPS, passive, the session resumed", strict, {1, 1, ""},
       with(explicitLogin, {"epsv", "stor", "epsv", "stor", "quit"}), {"data tls resumed", "data tls resumed"},
       "Passive mode, explicit FTPS (AUTH TLS).\r\n"},
      {"explicit FTPS, active", Ftps(ca.localhost()), {0, 1, ""},
       with(explicitLogin, {"port", "stor", "port", "stor", "quit"}), {"data tls resumed", "data tls resumed"},
       "Active mode, explicit FTPS (AUTH TLS).\r\n"},
      {"implicit FTPS", implicit, {1, 2, ""}, with(implicitLogin, {"epsv", "stor", "epsv", "stor", "quit"}),
       {"data tls resumed", "data tls resumed"}, "Passive mode, implicit FTPS.\r\n"},
      {"implicit FTPS over IPv6, a pinned self-signed certificate", pinned, {1, 2, ca.selfSigned().sha256},
       with(implicitLogin, {"epsv", "stor", "epsv", "stor", "quit"}), {"data tls resumed", "data tls resumed"},
       "Passive mode, implicit FTPS.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpServer server(c.server);
    SessionRig rig;
    Configure(rig, server, c.setup, "a.html;b.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
    EXPECT_EQ(server.Commands(), c.commands);
    EXPECT_EQ(server.File("index.html"), std::string("<p>A ") + SessionRig::kAddress + "</p>");
    EXPECT_TRUE(server.File("b.html") == std::string(20480, 'b')) << server.File("b.html").size();
    EXPECT_EQ(server.Events(), c.events);
    if (c.modeLine != nullptr) {
      EXPECT_EQ(rig.host.log.rfind(c.modeLine + std::string("Starting FTP Connection.\r\n"), 0), 0u) << rig.host.log;
    } else {
      EXPECT_EQ(rig.host.log.rfind("Starting FTP Connection.\r\n", 0), 0u) << rig.host.log;
    }
    EXPECT_FALSE(Contains(rig.host.log, "s3cret"));
    EXPECT_FALSE(rig.Ftp().Active());
  }
}

// With FTPS set, nothing of the login goes out unless the connection is
// secured: a refusal of AUTH TLS and a certificate that fails end the session
// before "user".
TEST(FtpPassiveSecure, ARefusedOrFailedSecurityEndsTheSessionBeforeTheLogin) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trusted(ca);
  FtpServer::Options expired = Ftps(ca.expired());
  expired.implicitTls = true;
  struct Case {
    const char* name;
    FtpServer::Options server;
    FtpSetup setup;
    Lines commands;
    std::string logLine;
  };
  // The log names the fingerprint the server presented, in the setting's form.
  std::string presented;
  for (const char ch : ca.localhost().sha256) {
    if (ch != ':') presented += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  const Case cases[] = {
      {"AUTH TLS refused", {}, {1, 1, ""}, {"auth", "quit"}, "The server refused encryption (AUTH TLS)!!\r\n"},
      {"a certificate for another name", Ftps(ca.otherName()), {1, 1, ""}, {"auth"},
       "TLS handshake failed: certificate is not for 127.0.0.1!!\r\n"},
      {"an expired certificate, TLS from the first byte", expired, {1, 2, ""}, {},
       "TLS handshake failed: certificate has expired!!\r\n"},
      {"a pin that does not match", Ftps(ca.localhost()), {1, 1, ca.selfSigned().sha256}, {"auth"},
       "TLS handshake failed: certificate does not match the pinned fingerprint; the server presented SHA-256 " +
           presented + "!!\r\n"},
      {"a pin of the wrong form in the settings file", Ftps(ca.localhost()), {1, 1, "AB:CD"}, {"auth"},
       "TLS could not be started: the pinned fingerprint is no SHA-256 fingerprint!!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpServer server(c.server);
    SessionRig rig;
    Configure(rig, server, c.setup);
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "FTP異常終了");
    EXPECT_TRUE(Contains(rig.host.log, c.logLine)) << rig.host.log;
    EXPECT_EQ(server.Commands(), c.commands);
    EXPECT_FALSE(server.Exists("index.html"));
  }
}

// A server name that resolves to several addresses: one that does not take
// the connection is followed by the next, in the resolver's order.
TEST(FtpPassiveSecure, TriesEachAddressOfTheServerUntilOneConnects) {
  FtpServer server;  // on 127.0.0.1 only: ::1 refuses the connection
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("a.html"), "a");
  rig.SetFtp("tavek-test.invalid:" + std::to_string(std::stoi(server.address().substr(10))), "a.html");
  rig.Start();
  const std::uint32_t handle = rig.Ftp().Lookup();
  ASSERT_NE(handle, 0u);
  // The lookup's result as the resolver would give it for a host of both families.
  platform::WSACancelAsyncRequest(handle);
  platform::SOCKADDR_INET v6, v4;
  ASSERT_TRUE(platform::ParseAddress("::1", v6));
  ASSERT_TRUE(platform::ParseAddress("127.0.0.1", v4));
  ASSERT_GT(platform::WriteServerHostEntry(g_ServerConn.m_hostBuf, sizeof g_ServerConn.m_hostBuf,
                                           "tavek-test.invalid", {v6, v4}),
            0u);
  g_ServerConn.m_hWndOwner->PostMessage(WM_HOST_RESOLVED, handle, 0);
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "Starting FTP Connection.\r\nCan't connect to ::1, trying 127.0.0.1.\r\n220"))
      << rig.host.log;
  EXPECT_EQ(server.Commands(), (Lines{"user", "pass", "cwd", "type", "port", "stor", "quit"}));
}

}  // namespace

namespace {

// The data connection of passive mode: a port that refuses it fails the
// session at once, with the reason in the log; one that never answers is
// ended by the time-out, which cancels the wait for it.
TEST(FtpPassiveSecure, ADataConnectionThatFailsOrStallsEndsTheSession) {
  {
    tests::ScriptedServer server("passive_port_closed");
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("a.html"), "a");
    rig.SetFtp(server.address(), "a.html");
    rig.settings.m_bFtpPassive = 1;
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle(10000));
    EXPECT_EQ(rig.host.Status(), "FTP異常終了");
    EXPECT_TRUE(Contains(rig.host.log, " failed: connection refused!!\r\n221 Bye\r\n")) << rig.host.log;
    const Lines transcript = server.Transcript();
    EXPECT_EQ(std::count(transcript.begin(), transcript.end(), "> quit"), 1);
    EXPECT_EQ(std::count(transcript.begin(), transcript.end(), "> stor index.html"), 0);
  }
  {
    tests::ScriptedServer server("passive_port_stalls");
    SessionRig rig;
    g_nTimeoutSec = 1;
    tests::WriteFile(rig.cwd.file("a.html"), "a");
    rig.SetFtp(server.address(), "a.html");
    rig.settings.m_bFtpPassive = 1;
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle(10000));
    g_nTimeoutSec = 60;
    EXPECT_EQ(rig.host.Status(), "転送ｷｬﾝｾﾙ");
    EXPECT_TRUE(Contains(rig.host.log, "Brockin call canceled!!\r\nFTP conection canceled!!\r\n")) << rig.host.log;
    EXPECT_FALSE(platform::WSAIsBlocking());
    EXPECT_EQ(rig.Ftp().state(), FtpSession::State::Idle);
  }
}

}  // namespace
