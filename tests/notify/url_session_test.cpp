// The update session in a run, against HTTP and HTTPS servers on loopback
// (tests/support/http_server.py, TLS with the test CA): what each request
// carries, how each answer is reported, the entries held back after a refusal,
// and the run's result word with the FTP and mail results.
#include "notify/session/url_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include "platform/clock.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/fake_adapters.h"
#include "support/fake_clock.h"
#include "support/http_server.h"
#include "support/modal.h"
#include "support/session_rig.h"
#include "support/test_ca.h"

namespace {

using platform::text::Sjis;
using tests::HttpServer;
using tests::SessionRig;
using tests::TestCa;

std::string OwnName() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  return name;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class UrlSessionTest : public ::testing::Test {
 protected:
  UrlSessionTest() { rig.settings.m_bUrl = 1; }
  ~UrlSessionTest() override { g_nTimeoutSec = kDefaultTimeoutSec; }

  void WriteList(const std::string& lines) { tests::WriteFile(rig.cwd.file("UPDATE.LST"), lines); }
  // One run from start to end; the status word it ended with (UTF-8).
  std::string Run() {
    rig.host.statuses.clear();
    rig.Start();
    EXPECT_TRUE(rig.WaitUntilIdle());
    return rig.host.Status();
  }

  SessionRig rig;
};

TEST_F(UrlSessionTest, UpdatesADyndnsServerAndPostsAWebHookOverHttps) {
  tests::TrustedCa trust;
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  HttpServer server({"200:good 192.0.2.7", "204:"}, cert.cert, cert.key);
  tests::WriteFile(rig.cwd.file("hook.json"), Sjis("{\"text\": \"%IPADDRESS% %TIME_B%\"}\r\n"));
  WriteList(server.base().replace(0, 8, "https://bob:s3cret@") +
            "/nic/update?hostname=home.example.net&myip=%IPADDRESS%\r\n" + server.base() + "/hook POST hook.json\r\n");
  EXPECT_EQ(Run(), "転送成功");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/nic/update?hostname=home.example.net&myip=192.0.2.7");
  EXPECT_EQ(requests[0].headers.at("authorization"), "Basic Ym9iOnMzY3JldA==");
  EXPECT_EQ(requests[0].headers.at("user-agent").rfind("TAVEK/0.9", 0), 0u) << requests[0].headers.at("user-agent");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].path, "/hook");
  EXPECT_EQ(requests[1].headers.at("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[1].headers.count("authorization"), 0u);
  EXPECT_TRUE(Contains(requests[1].body, "{\"text\": \"192.0.2.7 ")) << requests[1].body;
  EXPECT_TRUE(Contains(requests[1].body, "年")) << "the body goes as UTF-8: " << requests[1].body;

  EXPECT_TRUE(Contains(rig.host.log, "bob:***@127.0.0.1")) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, "s3cret")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "200 good 192.0.2.7")) << rig.host.log;
}

// header= fields go with the request, their keywords expanded; a secret
// header's value is shown nowhere.
TEST_F(UrlSessionTest, HeaderFieldsAreSentAndSecretOnesNotShown) {
  tests::TrustedCa trust;
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  HttpServer server({"200:ok"}, cert.cert, cert.key);
  WriteList(server.base() + "/hook header=Authorization:Bearer%20t0ken-9 header=X-Address:%IPADDRESS%\r\n");
  EXPECT_EQ(Run(), "転送成功");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer t0ken-9");
  EXPECT_EQ(requests[0].headers.at("x-address"), "192.0.2.7");
  EXPECT_FALSE(Contains(rig.host.log, "t0ken-9")) << rig.host.log;
}

// A body file written in UTF-8 (with or without its byte order mark) goes as
// it is, the keyword values in UTF-8 too; not converted a second time.
TEST_F(UrlSessionTest, AUtf8BodyFileGoesAsWritten) {
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(bom.empty() ? "UTF-8" : "UTF-8 with BOM");
    HttpServer server({"204:"});
    tests::WriteFile(rig.cwd.file("hook.json"), bom + "{\"text\": \"新しいアドレス %IPADDRESS% %TIME_B%\"}\r\n");
    WriteList(server.base() + "/hook POST hook.json\r\n");
    EXPECT_EQ(Run(), "転送成功");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body.rfind("{\"text\": \"新しいアドレス 192.0.2.7 ", 0), 0u) << requests[0].body;
    EXPECT_TRUE(Contains(requests[0].body, "年")) << requests[0].body;
    EXPECT_TRUE(Contains(rig.host.log, "hook.json: UTF-8")) << rig.host.log;
  }
}

TEST_F(UrlSessionTest, EachAnswerIsReportedAsItSays) {
  struct Case {
    const char* answer;
    const char* word;
    const char* logPart;
  };
  const Case cases[] = {
      {"200:good 192.0.2.7", "転送成功", "200 good 192.0.2.7"},
      {"200:nochg 192.0.2.7", "転送成功", "200 nochg"},
      {"200:badauth", "URL更新異常終了", "(200 badauth)"},
      {"200:notfqdn", "URL更新異常終了", "(200 notfqdn)"},
      {"200:nohost", "URL更新異常終了", "(200 nohost)"},
      {"200:numhost", "URL更新異常終了", "(200 numhost)"},
      {"200:abuse", "URL更新異常終了", "(200 abuse)"},
      {"200:badagent", "URL更新異常終了", "(200 badagent)"},
      {"200:dnserr", "URL更新異常終了", "(200 dnserr)"},
      {"200:911", "URL更新異常終了", "(200 911)"},
      {"401:Unauthorized\nmore", "URL更新異常終了", "(401 Unauthorized)"},
      {"500:Internal Server Error", "URL更新異常終了", "(500 Internal Server Error)"},
      {"stall", "URL更新異常終了", "(no answer within 1 s)"},
      {"redirect:https://elsewhere.example/nic/update", "URL更新異常終了",
       "(302 ) redirected to https://elsewhere.example/nic/update, not followed"},
  };
  g_nTimeoutSec = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    HttpServer server({c.answer});
    tests::CurrentDirectory cwd;  // a list and holds of its own
    tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update?myip=%IPADDRESS%\r\n");
    EXPECT_EQ(Run(), c.word);
    EXPECT_TRUE(Contains(rig.host.log, "URL update: GET " + server.base() + "/nic/update?myip=192.0.2.7\r\n"))
        << rig.host.log;
    EXPECT_TRUE(Contains(rig.host.log, c.logPart)) << rig.host.log;
    EXPECT_EQ(rig.host.events.back().rfind("sound", 0), 0u);
    EXPECT_EQ(rig.host.events[rig.host.events.size() - 2], std::string(c.word) == "転送成功" ? "tray success" : "tray failure");
    EXPECT_EQ(server.Requests(10000).size(), 1u);
  }
}

// badauth: never again until the list changes, restarts included (the holds are
// in a file, and a new run reads them); the file names no password.
TEST_F(UrlSessionTest, BadauthIsNotSentAgainUntilTheListChanges) {
  tests::TrustedCa trust;
  const TestCa::Certificate& cert = TestCa::Shared().localhost();
  HttpServer server({"401:badauth", "200:good 192.0.2.7"}, cert.cert, cert.key);
  const std::string list = server.base().replace(0, 8, "https://bob:s3cret@") + "/nic/update?myip=%IPADDRESS%\r\n";
  WriteList(list);
  EXPECT_EQ(Run(), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 is not sent again until the list or the URL settings change."));
  const std::string holds = tests::ReadFile(rig.cwd.file("UPDATE.STA"));
  EXPECT_TRUE(Contains(holds, "0 never badauth")) << holds;
  EXPECT_FALSE(Contains(holds, "s3cret"));
  EXPECT_FALSE(Contains(holds, "bob"));

  {
    TransferRun restarted(rig.host);  // as after a restart of the program
    rig.window.run = &restarted;
    rig.host.statuses.clear();
    restarted.BeginRun(1);
    restarted.RunTransfer(rig.settings);
    ASSERT_TRUE(tests::WaitFor([&restarted] { return !restarted.TransferBusy(); }, 30000));
    EXPECT_EQ(rig.host.Status(), "URL更新異常終了");
    rig.window.run = &rig.run;
  }
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 not sent: https://bob:***@127.0.0.1")) << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "answered badauth")) << rig.host.log;

  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  WriteList(list);  // the same text, written again: the list has changed
  EXPECT_EQ(Run(), "転送成功");
  EXPECT_EQ(server.Requests().size(), 2u);
  // No hold is left; the file keeps the entry's last result only.
  EXPECT_FALSE(Contains(tests::ReadFile(rig.cwd.file("UPDATE.STA")), "never"));
  EXPECT_TRUE(Contains(tests::ReadFile(rig.cwd.file("UPDATE.STA")), "0 result ")) << tests::ReadFile(rig.cwd.file("UPDATE.STA"));
}

TEST_F(UrlSessionTest, After911OrAServerErrorTheEntryWaitsHalfAnHour) {
  for (const char* refusal : {"200:911", "503:busy"}) {
    SCOPED_TRACE(refusal);
    tests::FakeClock clock(10, 0);
    HttpServer server({refusal, "200:good 192.0.2.7"});
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update\r\n");
    EXPECT_EQ(Run(), "URL更新異常終了");
    EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 is not sent again before 10:30.")) << rig.host.log;
    clock.Advance(29 * 60);
    EXPECT_EQ(Run(), "URL更新異常終了");
    EXPECT_TRUE(Contains(rig.host.log, "not sent again before 10:30.")) << rig.host.log;
    clock.Advance(61);
    EXPECT_EQ(Run(), "転送成功");
    EXPECT_EQ(server.Requests().size(), 2u);
  }
}

// 429 and 503 with Retry-After (seconds or an HTTP date) hold the entry until
// then; a 429 without it holds 5 minutes, then 10 while it recurs; the holds
// are in UPDATE.STA, which every run (as after a restart) reads afresh.
TEST_F(UrlSessionTest, RateLimitsHoldTheEntryAsTheServerSays) {
  const std::string date = QUrl::toPercentEncoding(
      QLocale::c().toString(QDateTime::currentDateTimeUtc().addSecs(630), "ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toStdString();
  struct Case {
    std::string refusal;
    const char* before;  // the hold's end, from 10:00
  };
  const Case cases[] = {
      {"429;Retry-After=120:slow down", "10:02"},
      {"503;Retry-After=" + date + ":maintenance", "10:10"},
      {"429:too many", "10:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    tests::FakeClock clock(10, 0);
    HttpServer server({c.refusal, "200:good 192.0.2.7"});
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update\r\n");
    EXPECT_EQ(Run(), "URL更新異常終了");
    EXPECT_TRUE(Contains(rig.host.log, std::string("URL entry 1 is not sent again before ") + c.before + "."))
        << rig.host.log;
    EXPECT_TRUE(Contains(tests::ReadFile(cwd.file("UPDATE.STA")), "0 until ")) << tests::ReadFile(cwd.file("UPDATE.STA"));
    clock.Advance(60);
    EXPECT_EQ(Run(), "URL更新異常終了");
    EXPECT_TRUE(Contains(rig.host.log, std::string("; it is not sent again before ") + c.before + ".")) << rig.host.log;
    clock.Advance(10 * 60);
    EXPECT_EQ(Run(), "転送成功") << rig.host.log;
    EXPECT_EQ(server.Requests().size(), 2u);
  }
}

TEST_F(UrlSessionTest, ARecurring429DoublesItsHoldUpToAnHour) {
  tests::FakeClock clock(10, 0);
  std::vector<std::string> answers(6, "429:too many");
  HttpServer server(answers);
  WriteList(server.base() + "/nic/update\r\n");
  const char* ends[] = {"10:05", "10:15", "10:35", "11:15", "12:15", "13:15"};
  for (const char* end : ends) {
    SCOPED_TRACE(end);
    EXPECT_EQ(Run(), "URL更新異常終了");
    EXPECT_TRUE(Contains(rig.host.log, std::string("URL entry 1 is not sent again before ") + end + ".")) << rig.host.log;
    rig.host.log.clear();
    const std::string state = tests::ReadFile(rig.cwd.file("UPDATE.STA"));
    const std::size_t at = state.find("0 until ");
    ASSERT_NE(at, std::string::npos) << state;
    clock.Advance(static_cast<int>(std::stoll(state.substr(at + 8)) - platform::Now().localSeconds));
  }
  EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(UrlSessionTest, TheResultWordCombinesTheUpdateWithFtpAndMail) {
  tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};  // the own name, as a server, is not found
  struct Case {
    bool ftp;
    bool mail;
    const char* answer;
    const char* word;
  };
  const Case cases[] = {
      {true, false, "200:good", "FTPｱﾄﾞﾚｽ不正"},
      {true, false, "401:badauth", "FTP&URL更新異常終了"},
      {false, true, "200:dnserr", "ﾒｰﾙ&URL更新異常終了"},
      {true, true, "500:down", "FTP&ﾒｰﾙ&URL更新異常終了"},
      {true, true, "200:nochg", "ｻｰﾊﾞｱﾄﾞﾚｽ不正"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    HttpServer server({c.answer});
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update\r\n");
    tests::WriteFile(cwd.file("MAIL.LST"), "a@example.jp\r\n");
    tests::WriteFile(cwd.file("mail.txt"), "text\r\n");
    rig.settings.m_bFtp = rig.settings.m_bMail = 0;
    if (c.ftp) rig.SetFtp(OwnName() + ":2121", "a.html");
    if (c.mail) rig.SetMail(OwnName() + ":2525", "mail.txt");
    EXPECT_EQ(Run(), c.word);
    EXPECT_EQ(server.Requests().size(), 1u);
  }
}

TEST_F(UrlSessionTest, ACancelEndsTheUpdateAndAnEmptyListSendsNothing) {
  HttpServer server({"stall"});
  WriteList(server.base() + "/nic/update\r\n");
  rig.Start();
  ASSERT_TRUE(tests::WaitFor([this] { return Contains(rig.host.log, "URL update: GET"); }, 10000));
  rig.run.CancelRun();
  EXPECT_EQ(rig.host.Status(), "転送ｷｬﾝｾﾙ");
  EXPECT_TRUE(Contains(rig.host.log, "URL update canceled!!\r\n"));
  EXPECT_FALSE(rig.run.TransferBusy());

  WriteList("\r\n" + server.base() + "/after-an-empty-line\r\n");
  EXPECT_EQ(Run(), "ファイル無");
}

TEST_F(UrlSessionTest, ABadEntryOrAMissingBodyFileFailsAndTheNextIsSent) {
  HttpServer server({"200:good"});
  WriteList("ftp://example.net/\r\n" + server.base() + "/a POST missing.json\r\n" + server.base() + "/b\r\n");
  EXPECT_EQ(Run(), "URL更新異常終了");
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 1 not sent!! the URL does not begin with http:// or https://"))
      << rig.host.log;
  EXPECT_TRUE(Contains(rig.host.log, "URL entry 2 not sent!! missing.json: ")) << rig.host.log;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/b");
}

}  // namespace
