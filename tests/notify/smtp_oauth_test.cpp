// The mail's OAuth 2.0 login: OAUTHBEARER or XOAUTH2 against aiosmtpd with a
// bearer-token authenticator (inside TLS only), the token from a command or
// from the stored refresh token at the tests' own authorization server, and
// the failures: a refused token, a revoked sign-in, a failing or stalling
// command.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "notify/oauth/access_token.h"
#include "notify/session/smtp_session.h"
#include "settings/globals.h"
#include "settings/settings_io.h"
#include "support/oauth_server.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"
#include "support/test_ca.h"

namespace {

using tests::SessionRig;
using tests::SmtpServer;
using tests::TestCa;
using Lines = std::vector<std::string>;

constexpr const char* kToken = "ya29.secret-access-token";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

SmtpServer::Options BearerServer(bool tls = true) {
  SmtpServer::Options o;
  if (tls) {
    o.certFile = TestCa::Shared().localhost().cert;
    o.keyFile = TestCa::Shared().localhost().key;
    o.requireStartTls = true;
  }
  o.user = "taro@example.jp";
  o.bearerToken = kToken;
  return o;
}

void SetUpMail(SessionRig& rig, const SmtpServer& server, int security = 1) {
  AccessTokenSource::ForgetKeptToken();
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "hanako@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
  rig.SetMail(server.address(), "mail.txt");
  rig.settings.m_nMailSecurity = security;
  rig.settings.m_bMailAuth = 2;
  rig.settings.m_strMailAccount = "taro@example.jp";
  rig.settings.m_strMailFrom = "taro@example.jp";
}

// The mail of SetUpMail, signed in with the refresh token "R0" at oauth.
void SetUpSignedIn(SessionRig& rig, const SmtpServer& server, tests::OAuthServer& oauth) {
  SetUpMail(rig, server);
  rig.settings.m_strOAuthTokenUrl = oauth.Url("/token");
  rig.settings.m_strOAuthClientId = "tavek-test";
  rig.settings.m_strOAuthRefreshToken = "R0";
}

// The token and its encodings never reach the log.
void ExpectNoToken(const std::string& log) {
  EXPECT_FALSE(Contains(log, kToken)) << log;
  EXPECT_FALSE(Contains(log, "Bearer")) << log;
  // The initial responses' base64 ("n,a=" of OAUTHBEARER, "user=" of XOAUTH2).
  EXPECT_FALSE(Contains(log, "bixhPX")) << log;
  EXPECT_FALSE(Contains(log, "dXNlcj1")) << log;
}

TEST(SmtpOAuth, ATokenCommandLogsInWithOAuthBearerElseXoauth2) {
  tests::TrustedCa trusted;
  struct Case {
    std::vector<std::string> excluded;
    const char* mechanism;
  };
  for (const Case& c : {Case{{}, "OAUTHBEARER"}, Case{{"OAUTHBEARER"}, "XOAUTH2"}}) {
    SCOPED_TRACE(c.mechanism);
    SmtpServer::Options options = BearerServer();
    options.excluded = c.excluded;
    SmtpServer server(options);
    SessionRig rig;
    SetUpMail(rig, server);
    rig.settings.m_strOAuthTokenCommand = std::string("printf '%s\\nsecond line\\n' ") + kToken;
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
    EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
    const std::vector<SmtpServer::Mail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u) << rig.host.log;
    EXPECT_EQ(mails[0].mechanism, c.mechanism);
    EXPECT_EQ(mails[0].auth, "taro@example.jp");
    EXPECT_TRUE(mails[0].tls);
    EXPECT_TRUE(Contains(rig.host.log, std::string("Logging in with ") + c.mechanism + ".\r\n")) << rig.host.log;
    ExpectNoToken(rig.host.log);
  }
}

// A refused token: the server's error report is answered, its reason logged,
// and the mail fails; without TLS the token is never sent.
TEST(SmtpOAuth, ARefusedTokenOrNoEncryptionFailsTheMail) {
  tests::TrustedCa trusted;
  struct Case {
    const char* name;
    bool tls;
    std::vector<std::string> excluded;
    const char* logged;
  };
  const Case cases[] = {
      {"expired token, OAUTHBEARER", true, {}, "The server refused the access token: invalid_token (scope https://mail.example.jp/)!!\r\n"},
      {"expired token, XOAUTH2", true, {"OAUTHBEARER"}, "The server refused the access token: invalid_token"},
      {"no TLS", false, {}, "The OAuth 2.0 login is only used with encryption (STARTTLS or SSL/TLS)!!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpServer::Options options = BearerServer(c.tls);
    options.excluded = c.excluded;
    SmtpServer server(options);
    SessionRig rig;
    SetUpMail(rig, server, c.tls ? 1 : 0);
    rig.settings.m_strOAuthTokenCommand = "echo expired-token";
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
    EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了") << rig.host.log;
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_TRUE(Contains(rig.host.log, c.logged)) << rig.host.log;
    EXPECT_FALSE(Contains(rig.host.log, "expired-token")) << rig.host.log;
    // Without TLS no login starts; with it the server's final refusal follows the answered report.
    EXPECT_EQ(Contains(rig.host.log, "Logging in"), c.tls) << rig.host.log;
    EXPECT_EQ(Contains(rig.host.log, "535 "), c.tls) << rig.host.log;
  }
}

// A command that fails or prints nothing fails the mail with its exit status
// and its first line of standard error; its output never reaches the log.
TEST(SmtpOAuth, AFailingTokenCommandFailsTheMailWithItsStatus) {
  tests::TrustedCa trusted;
  struct Case {
    const char* command;
    const char* logged;
  };
  const Case cases[] = {
      {"echo leaked-output; echo 'no token for this account' >&2; echo more >&2; exit 3",
       "The token command failed (exit status 3): no token for this account!!\r\n"},
      {"true", "The token command failed (exit status 0, no output)!!\r\n"},
      {"/nonexistent/helper", "The token command failed (exit status 127): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SmtpServer server(BearerServer());
    SessionRig rig;
    SetUpMail(rig, server);
    rig.settings.m_strOAuthTokenCommand = c.command;
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
    EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了") << rig.host.log;
    EXPECT_TRUE(Contains(rig.host.log, c.logged)) << rig.host.log;
    EXPECT_FALSE(Contains(rig.host.log, "leaked-output")) << rig.host.log;
    EXPECT_TRUE(server.Mails().empty());
  }
}

// A command that does not end: the run's time-out ends the mail, and the
// command (its whole process group) is stopped.
TEST(SmtpOAuth, AStallingTokenCommandIsStoppedAtTheTimeOut) {
  tests::TrustedCa trusted;
  SmtpServer server(BearerServer());
  SessionRig rig;
  SetUpMail(rig, server);
  const int savedTimeout = g_nTimeoutSec;
  g_nTimeoutSec = 2;
  const std::string pidFile = rig.cwd.file("pid");
  rig.settings.m_strOAuthTokenCommand = "echo $$ > '" + pidFile + "'; exec sleep 60";
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle(20000)) << rig.host.log;
  g_nTimeoutSec = savedTimeout;
  EXPECT_NE(rig.host.Status(), "転送成功") << rig.host.log;
  EXPECT_TRUE(server.Mails().empty());
  const int pid = std::stoi(tests::ReadFile(pidFile));
  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    gone = ::kill(pid, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone) << "the command still runs";
}

// The refresh token gives the access token; a rotated refresh token is stored
// (protected) at once and told to the host; the access token is kept for the
// next mail.
TEST(SmtpOAuth, TheRefreshTokenIsRotatedStoredAndTheAccessTokenKept) {
  tests::TrustedCa trusted;
  tests::OAuthServer::Options o;
  o.accessToken = kToken;
  o.refreshToken = "R0";
  tests::OAuthServer oauth(o);
  SmtpServer server(BearerServer());
  SessionRig rig;
  SetUpSignedIn(rig, server, oauth);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  const Lines refreshes = oauth.EventsStartingWith("refresh");
  ASSERT_EQ(refreshes.size(), 1u);
  const std::string rotated = refreshes[0].substr(refreshes[0].find("-> ") + 3);
  EXPECT_EQ(refreshes[0], "refresh R0 -> " + rotated);
  EXPECT_TRUE(Contains(rig.host.events.empty() ? "" : rig.host.events[0], "refresh token " + rotated));
  // Stored in the protected form, and read back as the token.
  const std::string file = tests::ReadFile(rig.cwd.file("TAVEK.INI"));
  EXPECT_TRUE(Contains(file, "OAuth Refresh Token=!")) << file;
  EXPECT_FALSE(Contains(file, rotated)) << file;
  MainSettings loaded;
  settings::LoadSettings(loaded);
  EXPECT_EQ(loaded.m_strOAuthRefreshToken, rotated);
  ExpectNoToken(rig.host.log);
  EXPECT_FALSE(Contains(rig.host.log, rotated));

  // The next mail (the window keeps the new refresh token) uses the kept access token.
  rig.settings.m_strOAuthRefreshToken = rotated;
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  EXPECT_EQ(oauth.EventsStartingWith("refresh").size(), 1u);
  EXPECT_EQ(server.Mails().size(), 2u);
}

// A revoked or expired sign-in (invalid_grant): the mail fails with a line
// and a message that say to sign in again; nothing goes to the mail server.
TEST(SmtpOAuth, AnInvalidGrantAsksToSignInAgain) {
  tests::TrustedCa trusted;
  tests::OAuthServer::Options o;
  o.refreshToken = "R0";
  o.revoked = true;
  tests::OAuthServer oauth(o);
  SmtpServer server(BearerServer());
  SessionRig rig;
  SetUpSignedIn(rig, server, oauth);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle()) << rig.host.log;
  EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了") << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "(invalid_grant)!! Sign in again.\r\n")) << rig.host.log;
  EXPECT_EQ(rig.host.events.front(), "sign in again");
  EXPECT_FALSE(Contains(rig.host.log, "Logging in")) << rig.host.log;
  EXPECT_TRUE(server.Mails().empty());
}

}  // namespace
