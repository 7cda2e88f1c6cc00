// A test of one step against real servers on loopback: the FTP login and
// directory with nothing uploaded, the mail server's greeting, TLS and login
// ended with RSET and no mail, an update entry sent alone only once the user
// has agreed and without touching the holds; each failure reported as such,
// and the cancel and the time-out.
#include "notify/run/test_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "notify/result_flags.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/http_server.h"
#include "support/modal.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"
#include "support/test_ca.h"

namespace {

using platform::text::Sjis;
using tests::FtpServer;
using tests::HttpServer;
using tests::SmtpServer;
using tests::TestCa;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Matches a whole list item, unlike Contains, which finds a part of one string.
bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The test's host and the window that routes its time-out.
class TestWindow : public platform::Window {
 public:
  // Null while no test is running, and the timer message then goes to the base class alone.
  TestRun* test = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (test != nullptr && message == WM_TIMER && wParam == tests::SessionWindow::kTimeoutTimer) test->OnTimeout();
    return Window::WindowProc(message, wParam, lParam);
  }
};

// The order of the members matters: host is built on window, so window has to be constructed first
// and destroyed last of the two. Settings, directory and log belong to the trial, so several runs
// on one trial share them and the log may hold lines of earlier runs.
struct Trial {
  tests::CurrentDirectory cwd;
  TestWindow window;
  tests::RecordingHost host{window};
  MainSettings settings;

  // Runs the test to its end; its failure causes.
  int Run(TestTarget target, int entry = 0, TestRun::Confirm confirm = nullptr) {
    TestRun test(host, target, entry);
    window.test = &test;
    test.Start(settings, confirm);
    // An EXPECT, not an ASSERT, so that after a run that does not end in 30 seconds the pointer
    // below is still cleared.
    EXPECT_TRUE(tests::WaitFor([&] { return !test.Active(); }, 30000)) << host.log;
    // The test object dies when this method returns; a timer message arriving later must not reach
    // it through the window.
    window.test = nullptr;
    return test.Result();
  }
};

TEST(TestRun, TheFtpTestLogsInChangesToTheDirectoryAndUploadsNothing) {
  tests::TrustedCa trusted;
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  struct Case {
    const char* name;
    std::string password;
    std::string dir;
    bool ftps;
    int result;
  };
  // The two failures stop at different steps: the wrong password is refused at the login, the
  // missing directory only at the directory change after a good login.
  const Case cases[] = {
      {"plain", "s3cret", "pub", false, 0},
      {"explicit FTPS", "s3cret", "pub", true, 0},
      {"wrong password", "wrong", "pub", false, RESULT_FTP_FAILED},
      {"no such directory", "s3cret", "missing", false, RESULT_FTP_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpServer::Options options;
    if (c.ftps) {
      options.certFile = cert.cert;
      options.keyFile = cert.key;
    }
    FtpServer server(options);
    Trial trial;
    trial.settings.m_bFtp = 0;  // a test goes whatever the option says
    trial.settings.m_strFtpServer = server.address();
    trial.settings.m_strFtpAccount = "alice";
    trial.settings.m_strFtpPassword = c.password;
    trial.settings.m_strFtpDir = c.dir;
    trial.settings.m_nFtpSecurity = c.ftps ? 1 : 0;
    trial.settings.m_bFtpPassive = 1;
    EXPECT_EQ(trial.Run(TestTarget::Ftp), c.result) << trial.host.log;
    const std::vector<std::string> commands = server.Commands();
    EXPECT_TRUE(Has(commands, "quit")) << trial.host.log;
    // The directory command follows an accepted login, so the password alone decides. With
    // "missing" as the directory the command is still sent, and its refusal makes the failure.
    EXPECT_EQ(Has(commands, "cwd"), c.password == "s3cret");
    // With no data connection command and no "stor", the run has stayed on the control connection,
    // although passive mode is set.
    for (const char* never : {"type", "stor", "epsv", "pasv", "port"}) EXPECT_FALSE(Has(commands, never)) << never;
    EXPECT_TRUE(server.UploadedFiles().empty());
    EXPECT_EQ(trial.host.Status(), c.result == 0 ? "テスト成功" : "FTP異常終了");
    EXPECT_EQ(Contains(trial.host.log, "nothing is uploaded"), c.result == 0) << trial.host.log;
    EXPECT_FALSE(Contains(trial.host.log, c.password + "\r\n")) << "the password never reaches the log";
  }
}

TEST(TestRun, TheMailTestGreetsSecuresLogsInAndMailsNothing) {
  tests::TrustedCa trusted;
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  SmtpServer::Options options;
  options.certFile = cert.cert;
  options.keyFile = cert.key;
  options.requireStartTls = true;
  options.user = "taro";
  options.password = "s3cret";
  SmtpServer server(options);
  struct Case {
    const char* name;
    std::string password;
    int result;
  };
  // Both cases use the one server above, so the check for an empty mailbox near the end covers the
  // good login and the refused one.
  for (const Case& c : {Case{"login", "s3cret", 0}, Case{"wrong password", "wrong", RESULT_MAIL_FAILED}}) {
    SCOPED_TRACE(c.name);
    Trial trial;
    trial.settings.m_strSmtpServer = server.address();
    trial.settings.m_nMailSecurity = 1;
    trial.settings.m_bMailAuth = 1;
    trial.settings.m_strMailAccount = "taro";
    trial.settings.m_strMailPassword = c.password;
    EXPECT_EQ(trial.Run(TestTarget::Mail), c.result) << trial.host.log;
    // Expected in both cases: a wrong password is refused only after the login has begun, so this
    // line does not tell success from failure. The line checked next does.
    EXPECT_TRUE(Contains(trial.host.log, "Logging in with")) << trial.host.log;
    EXPECT_EQ(Contains(trial.host.log, "Mail test: greeted, secured, logged in; no mail is sent."), c.result == 0)
        << trial.host.log;
  }
  // A server with default options and a trial with only the server address set: the mail test also
  // has to succeed where neither encryption nor a login is configured.
  SmtpServer plain;
  Trial trial;
  trial.settings.m_strSmtpServer = plain.address();
  EXPECT_EQ(trial.Run(TestTarget::Mail), 0) << trial.host.log;
  EXPECT_TRUE(server.Mails().empty());
  EXPECT_TRUE(plain.Mails().empty());

  // Without a server the result is "nothing sent", not a mail failure, and the log gives the
  // reason.
  Trial unset;
  EXPECT_EQ(unset.Run(TestTarget::Mail), RESULT_NOTHING_SENT);
  EXPECT_TRUE(Contains(unset.host.log, "No SMTP server is set")) << unset.host.log;
}

// A plain URL may be the update itself: it goes only after a yes, alone, and
// a refusal holds nothing back.
TEST(TestRun, AUrlEntryIsSentAloneOnlyOnceTheUserAgrees) {
  tests::TrustedCa trusted;
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  // The scripted answer is a refusal, so an entry that was sent ends as RESULT_URL_FAILED and can
  // be told from one that was held back, RESULT_NOTHING_SENT.
  HttpServer server({"401:badauth"}, cert.cert, cert.key);
  Trial trial;
  trial.settings.m_strAddress = "192.0.2.7";
  tests::WriteFile(trial.cwd.file("UPDATE.LST"), server.base() + "/first\r\n" +
                                                     server.base().replace(0, 8, "https://bob:pw@") + "/second?myip=%IPADDRESS%\r\n");
  std::string asked;
  // Entry numbers count from 1 here, so 2 is the "/second" line. The callback keeps the question
  // it was asked and answers no.
  EXPECT_EQ(trial.Run(TestTarget::Url, 2, [&asked](const std::string& q) { asked = q; return false; }),
            RESULT_NOTHING_SENT);
  EXPECT_TRUE(Contains(asked, Sjis("送信しますか")));
  EXPECT_TRUE(Contains(asked, "bob:***@")) << asked;
  EXPECT_TRUE(Contains(trial.host.log, "URL test: not sent.")) << trial.host.log;

  EXPECT_EQ(trial.Run(TestTarget::Url, 2, [](const std::string&) { return true; }), RESULT_URL_FAILED);
  const auto requests = server.Requests();
  // One request after two runs shows that the refused run sent nothing and that the agreed run
  // left "/first" alone. The ASSERT also guards the index used next.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/second?myip=192.0.2.7");
  EXPECT_TRUE(Contains(trial.host.log, "URL test: failed (401 badauth).")) << trial.host.log;
  EXPECT_FALSE(std::filesystem::exists(trial.cwd.file("UPDATE.STA"))) << "a test holds nothing back";

  // The list has two entries, so 3 lies past its end. Even with a callback that would agree,
  // nothing is sent.
  EXPECT_EQ(trial.Run(TestTarget::Url, 3, [](const std::string&) { return true; }), RESULT_NOTHING_SENT);
  EXPECT_TRUE(Contains(trial.host.log, "has no entry 3")) << trial.host.log;
}

// The hook for kinds that can look: a session told to look sends no update
// for an entry that has no look (a plain URL), whatever the hook says.
TEST(TestRun, AnEntryWithoutALookIsNotSentInALookingTest) {
  tests::SessionRig rig;
  tests::WriteFile(rig.cwd.file("UPDATE.LST"), "http://127.0.0.1:9/nic/update\r\n");
  // This index counts from 0, while the log message expected below names the same entry as 1. The
  // session is driven directly through the rig, without a TestRun, so m_bUrl has to be switched on
  // for it to run.
  rig.Url().SetTestEntry(0, true);
  rig.settings.m_bUrl = 1;
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 not sent: this kind of entry cannot look without changing.")) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, "URL update: GET")) << rig.host.log;
  rig.Url().SetTestEntry(-1);
}

TEST(TestRun, ASilentServerEndsWithTheCancelOrTheTimeOut) {
  tests::ScriptedServer silent("silent");
  {
    Trial trial;
    trial.settings.m_strFtpServer = silent.address();
    // Trial::Run would wait for the end of the test, so this block builds and starts the TestRun
    // itself to be able to cancel it halfway.
    TestRun test(trial.host, TestTarget::Ftp);
    trial.window.test = &test;
    test.Start(trial.settings, nullptr);
    EXPECT_TRUE(test.Active());
    // The condition is never true, so this simply lets 200 ms pass with the test waiting on the
    // silent server.
    tests::WaitFor([] { return false; }, 200);
    test.Cancel();
    // Checked with no wait in between: Cancel has to end the test before it returns.
    EXPECT_FALSE(test.Active());
    // The result is a set of flags, so only the cancel bit is tested and others may be set beside
    // it.
    EXPECT_EQ(test.Result() & RESULT_CANCELLED, RESULT_CANCELLED);
    EXPECT_TRUE(Contains(trial.host.log, "FTP conection canceled!!")) << trial.host.log;
  }
  tests::ScriptedServer silentToo("silent");
  // The time-out is a global, so it is shortened before the run starts and put back at the end for
  // the tests that follow in the same process. The timer message reaches OnTimeout through
  // TestWindow, and the run must then report a cancel, well within the 30 seconds that Trial::Run
  // waits.
  g_nTimeoutSec = 1;
  Trial trial;
  trial.settings.m_strSmtpServer = silentToo.address();
  EXPECT_EQ(trial.Run(TestTarget::Mail) & RESULT_CANCELLED, RESULT_CANCELLED);
  g_nTimeoutSec = kDefaultTimeoutSec;
}

}  // namespace
