// tavek --sign-in against the tests' own authorization server: the device
// flow (pending, slow_down), the loopback redirect where the provider has no
// device endpoint, the refresh token stored protected; and a mail sent with it
// afterwards by --transfer.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "settings/main_settings.h"
#include "settings/settings_io.h"
#include "support/oauth_server.h"
#include "support/program_instance.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"
#include "support/test_ca.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the program as a child process from construction to destruction. Out() can be read while it
// runs. Wait() collects the exit code and the error output.
class Tavek {
 public:
  Tavek(const std::vector<std::string>& args, const std::string& cwd, const tests::TempDir& runtime,
        const tests::TempDir& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display variables the child cannot reach a desktop, so both the sign-in and the
    // transfer have to work without a window.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path()));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(QString::fromStdString(cwd));
    QStringList list;
    for (const std::string& arg : args) list << QString::fromStdString(arg);
    process_.start(QString::fromStdString(tests::ProgramPath()), list);
    // The result is not checked here: a program that did not start shows up later, as -1 from
    // Wait().
    process_.waitForStarted(5000);
  }
  ~Tavek() {
    // A failed ASSERT leaves a test early, perhaps while the child still polls or listens, so it
    // is ended here.
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // Waits up to 100 ms for new output and returns everything read since the start, not just the
  // new part, so it can be called in a loop and again after Wait().
  std::string Out() {
    process_.waitForReadyRead(100);
    out_ += process_.readAllStandardOutput().toStdString();
    return out_;
  }
  // Gives the program's own exit code, or a negative value that is none: -1 when it has not
  // finished within ms, -2 when it crashed.
  int Wait(int ms = 60000) {
    if (!process_.waitForFinished(ms)) return -1;
    Out();
    err_ = process_.readAllStandardError().toStdString();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
  }
  // Empty until a Wait() has seen the process end.
  const std::string& Err() const { return err_; }

 private:
  QProcess process_;
  std::string out_, err_;
};

// The settings functions work in the current directory, with the key file of
// the configuration directory that the program used.
class InDirectory {
 public:
  InDirectory(const std::string& dir, const std::string& config) : saved_(std::filesystem::current_path()) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = old != nullptr;
    // Copied into a string, because the setenv that follows may invalidate the pointer from
    // getenv. hadConfig_ keeps an unset variable apart from an empty one, so the destructor can
    // restore either.
    if (hadConfig_) savedConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::filesystem::current_path(dir);
  }
  ~InDirectory() {
    std::filesystem::current_path(saved_);
    if (hadConfig_) {
      ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::filesystem::path saved_;
  bool hadConfig_ = false;
  std::string savedConfig_;
};

// The directories that successive runs of the program share. A test declares it before its Tavek
// objects, so that the child is gone before its directories are destroyed.
struct Place {
  tests::TempDir runtime, config, work;
  void Settings(const std::string& ini) { tests::WriteFile(work.file("TAVEK.INI"), ini); }
  // Reads the file afresh at each call, so it sees what the last process wrote. The directory and
  // the environment are restored on return.
  MainSettings Load() {
    InDirectory in(work.path(), config.path());
    MainSettings s;
    settings::LoadSettings(s);
    return s;
  }
};

// With device false the device URL key stays in the file with an empty value, which is how the
// loopback test gets a provider without that endpoint.
std::string OAuthSettings(const tests::OAuthServer& oauth, bool device) {
  return "[Mail Option]\r\nMail Auth=2\r\nMail Account=taro@example.jp\r\nOAuth Provider=0\r\n"
         "OAuth Authorize URL=" + oauth.Url("/authorize") + "\r\nOAuth Token URL=" + oauth.Url("/token") +
         "\r\nOAuth Device URL=" + (device ? oauth.Url("/device") : std::string()) +
         "\r\nOAuth Scope=https://mail.example.jp/ offline_access\r\nOAuth Client ID=tavek-test\r\n";
}

// Two processes in turn, joined only by the files in place: the first stores the refresh token,
// the second loads it to send the mail.
TEST(SignInCommand, TheDeviceFlowPollsAsToldAndStoresTheRefreshTokenThatAMailThenUses) {
  tests::TrustedCa trusted;
  tests::OAuthServer::Options o;
  o.accessToken = "device-access-token";
  // Two pending answers, then one slow_down, then success: the four polls checked below.
  o.pending = 2;
  o.slowDown = true;
  tests::OAuthServer oauth(o);
  Place place;
  place.Settings(OAuthSettings(oauth, true));
  Tavek signIn({"--dir", place.work.path(), "--sign-in"}, place.work.path(), place.runtime, place.config);
  ASSERT_EQ(signIn.Wait(), 0) << signIn.Out() << signIn.Err();
  const std::string out = signIn.Out();
  EXPECT_TRUE(Contains(out, "http://127.0.0.1/device")) << out;
  EXPECT_TRUE(Contains(out, "WDJB-MJHT")) << out;
  EXPECT_TRUE(Contains(out, "Signed in as taro@example.jp.")) << out;
  const std::vector<std::string> polls = oauth.EventsStartingWith("poll");
  ASSERT_EQ(polls.size(), 4u);
  EXPECT_EQ(polls[0].rfind("poll pending", 0), 0u);
  EXPECT_EQ(polls[1].rfind("poll pending", 0), 0u);
  EXPECT_EQ(polls[2].rfind("poll slow_down", 0), 0u);
  EXPECT_EQ(polls[3].rfind("poll ok", 0), 0u);
  // After slow_down the interval is 5 seconds longer.
  const double slowed = std::stod(polls[2].substr(polls[2].rfind(' ') + 1));
  const double ok = std::stod(polls[3].substr(polls[3].rfind(' ') + 1));
  // The wait is the earlier interval plus 5 seconds. A client that waited a bare 5 seconds,
  // dropping the earlier interval, would fail at 5.5.
  EXPECT_GE(ok - slowed, 5.5);
  EXPECT_TRUE(oauth.EventsStartingWith("poll too fast").empty());

  const std::string ini = tests::ReadFile(place.work.file("TAVEK.INI"));
  // In the file the value starts with "!", the protected form; loaded through the settings
  // functions it is the token itself, starting with "R1-".
  EXPECT_TRUE(Contains(ini, "OAuth Refresh Token=!")) << ini;
  const MainSettings stored = place.Load();
  EXPECT_EQ(stored.m_strOAuthRefreshToken.rfind("R1-", 0), 0u);

  // A mail with that sign-in: OAUTHBEARER over STARTTLS.
  tests::SmtpServer::Options smtp;
  smtp.certFile = tests::TestCa::Shared().localhost().cert;
  smtp.keyFile = tests::TestCa::Shared().localhost().key;
  smtp.requireStartTls = true;
  smtp.user = "taro@example.jp";
  // Has to be the same string as o.accessToken, since the mail server is to accept what the
  // authorization server hands out.
  smtp.bearerToken = "device-access-token";
  tests::SmtpServer server(smtp);
  tests::WriteFile(place.work.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
  tests::WriteFile(place.work.file("MAIL.LST"), "hanako@example.jp\r\n");
  {
    // Starting from the loaded settings keeps the refresh token in the file when they are written
    // back. Load() has already restored the directory, so the write needs an InDirectory of its
    // own.
    MainSettings s = place.Load();
    InDirectory in(place.work.path(), place.config.path());
    s.m_bMail = 1;
    s.m_strSmtpServer = server.address();
    s.m_strStartText = "mail.txt";
    s.m_nMailSecurity = 1;
    s.m_strMailFrom = "taro@example.jp";
    ASSERT_TRUE(settings::WriteSettings(s));
  }
  Tavek transfer({"--dir", place.work.path(), "--transfer", "start", "--address", "192.0.2.7"}, place.work.path(),
                 place.runtime, place.config);
  EXPECT_EQ(transfer.Wait(), 0) << transfer.Out() << transfer.Err();
  const std::vector<tests::SmtpServer::Mail> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u) << transfer.Out();
  EXPECT_EQ(mails[0].mechanism, "OAUTHBEARER");
  EXPECT_FALSE(Contains(transfer.Out(), "device-access-token"));
  // The refresh was rotated and the new refresh token stored.
  EXPECT_EQ(oauth.EventsStartingWith("refresh R1-").size(), 1u);
  EXPECT_EQ(place.Load().m_strOAuthRefreshToken.rfind("R2-", 0), 0u);
}

// Without a device endpoint: the authorization URL, the browser (played by
// the test) and the redirect to the loopback listener; PKCE checked by the server.
TEST(SignInCommand, WithoutADeviceEndpointItWaitsForTheLoopbackRedirect) {
  tests::OAuthServer oauth(tests::OAuthServer::Options{});
  Place place;
  place.Settings(OAuthSettings(oauth, false));
  Tavek signIn({"--dir", place.work.path(), "--sign-in"}, place.work.path(), place.runtime, place.config);
  std::string url;
  // The child is still waiting for the redirect, so Wait() cannot be used yet. A hundred rounds of
  // up to 100 ms give it about 10 seconds to print the URL.
  for (int i = 0; i < 100 && url.empty(); ++i) {
    std::smatch m;
    // Needs a name: the match refers into this string, and regex_search does not accept a
    // temporary one.
    const std::string out = signIn.Out();
    if (std::regex_search(out, m, std::regex("(http://127\\.0\\.0\\.1:[0-9]+/authorize\\?[^\n]*)"))) url = m[1];
  }
  ASSERT_FALSE(url.empty()) << signIn.Out() << signIn.Err();
  EXPECT_TRUE(Contains(url, "code_challenge_method=S256")) << url;
  EXPECT_TRUE(Contains(url, "redirect_uri=http%3A%2F%2F127.0.0.1%3A")) << url;
  tests::TempDir pages;
  QProcess browser;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("FETCH_BROWSER_OUT", QString::fromStdString(pages.file("page")));
  browser.setProcessEnvironment(env);
  browser.start(QString::fromStdString(std::string(TAVEK_SOURCE_DIR) + "/tests/support/fetch_browser.py"),
                {QString::fromStdString(url)});
  // The browser has to run while the sign-in is still alive to answer the redirect; only then is
  // the sign-in's end awaited.
  ASSERT_TRUE(browser.waitForFinished(30000));
  EXPECT_EQ(signIn.Wait(), 0) << signIn.Out() << signIn.Err();
  EXPECT_TRUE(Contains(tests::ReadFile(pages.file("page")), "Signed in.")) << tests::ReadFile(pages.file("page"));
  EXPECT_EQ(oauth.EventsStartingWith("code ok").size(), 1u);
  EXPECT_EQ(place.Load().m_strOAuthRefreshToken.rfind("R1-", 0), 0u);
}

// Without a client ID nothing starts.
TEST(SignInCommand, WithoutAClientIdItFails) {
  Place place;
  place.Settings("[Mail Option]\r\nMail Auth=2\r\nOAuth Provider=1\r\n");
  Tavek signIn({"--dir", place.work.path(), "--sign-in"}, place.work.path(), place.runtime, place.config);
  // A plain 1 is the program's own failure code, as a timeout or a crash would give a negative
  // value.
  EXPECT_EQ(signIn.Wait(), 1);
  EXPECT_TRUE(Contains(signIn.Err(), "no client ID is set")) << signIn.Err();
}

}  // namespace
