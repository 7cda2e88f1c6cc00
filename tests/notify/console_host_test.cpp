// The command line's run: its exit status for each result, and a run whose
// servers are not found, printed line by line with the time.
#include "notify/run/console_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notify/run/transfer_run.h"
#include "platform/sockets.h"
#include "settings/main_settings.h"
#include "support/fake_adapters.h"
#include "support/http_server.h"
#include "support/modal.h"
#include "support/session_rig.h"

namespace {

TEST(ConsoleHost, TheExitStatusOfEachResult) {
  struct Case {
    int flags;
    int exit;
  };
  const Case cases[] = {
      {0, EXIT_TRANSFER_DONE},
      {RESULT_FTP_FAILED, EXIT_FTP_FAILED},
      {RESULT_MAIL_FAILED, EXIT_MAIL_FAILED},
      {RESULT_FTP_FAILED | RESULT_MAIL_FAILED, EXIT_BOTH_FAILED},
      {RESULT_FTP_NOT_FOUND, EXIT_SERVER_NOT_FOUND},
      {RESULT_SMTP_NOT_FOUND, EXIT_SERVER_NOT_FOUND},
      {RESULT_FTP_NOT_FOUND | RESULT_SMTP_NOT_FOUND, EXIT_SERVER_NOT_FOUND},
      {RESULT_FTP_NOT_FOUND | RESULT_MAIL_FAILED, EXIT_BOTH_FAILED},
      {RESULT_FTP_FAILED | RESULT_SMTP_NOT_FOUND, EXIT_BOTH_FAILED},
      {RESULT_CANCELLED, EXIT_CANCELLED},
      {RESULT_CANCELLED | RESULT_MAIL_FAILED, EXIT_CANCELLED},
      // A failed update: its own status alone, the others' with them.
      {RESULT_URL_FAILED, EXIT_URL_FAILED},
      {RESULT_URL_FAILED | RESULT_FTP_FAILED, EXIT_FTP_FAILED},
      {RESULT_URL_FAILED | RESULT_FTP_NOT_FOUND, EXIT_SERVER_NOT_FOUND},
      {RESULT_URL_FAILED | RESULT_FTP_FAILED | RESULT_MAIL_FAILED, EXIT_BOTH_FAILED},
      {RESULT_URL_FAILED | RESULT_CANCELLED, EXIT_CANCELLED},
      // Nothing went out: nothing set up, no file, no usable address (the
      // adapter's, or a public one that was not found).
      {RESULT_NOTHING_SENT, EXIT_NOTHING_SENT},
      {RESULT_NOTHING_SENT | RESULT_ADDRESS_NOT_FOUND, EXIT_NOTHING_SENT},
      {RESULT_ADDRESS_NOT_FOUND, EXIT_NOTHING_SENT},
      {RESULT_ADDRESS_NOT_FOUND | RESULT_CANCELLED, EXIT_CANCELLED},
  };
  for (const Case& c : cases) EXPECT_EQ(ExitForResult(c.flags), c.exit) << c.flags;
}

// A run of the command line's host: its printed lines and its end, the
// time-out routed as the command's window does.
struct ConsoleRun {
  ConsoleRun() {
    host.SetTimerWindow(&window, tests::SessionWindow::kTimeoutTimer);
    window.run = &run;
  }
  ~ConsoleRun() {
    window.run = nullptr;
    run.Abandon();
  }
  // Runs a start notification with settings until its end.
  bool Run(const MainSettings& settings, int timeoutMs = 30000) {
    run.BeginRun(1);
    run.RunTransfer(settings);
    return tests::WaitFor([this] { return host.Ended(); }, timeoutMs);
  }

  std::vector<std::string> lines;
  ConsoleHost host{[this](const std::string& line) { lines.push_back(line); }};
  tests::SessionWindow window;
  TransferRun run{host};
};

// A one-shot run with URL updates alone whose server refuses: exit status 9,
// the refusal and the result word among the lines.
TEST(ConsoleHost, AFailedUrlUpdateEndsWithItsStatus) {
  tests::CurrentDirectory cwd;
  tests::HttpServer server({"401:badauth"});
  tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update?myip=%IPADDRESS%\r\n");
  ConsoleRun c;
  MainSettings settings;
  settings.m_bUrl = 1;
  settings.m_strAddress = "192.0.2.7";
  ASSERT_TRUE(c.Run(settings, 20000));
  EXPECT_EQ(c.host.Exit(), EXIT_URL_FAILED);
  std::string all;
  for (const std::string& line : c.lines) all += line + "\n";
  EXPECT_NE(all.find("(401 badauth)"), std::string::npos) << all;
  EXPECT_NE(all.find("URL更新異常終了"), std::string::npos) << all;
}

// Neither server is found (both are named by the machine's own name, and the
// adapter list cannot be read: nothing leaves the machine): exit status 4,
// the log's lines printed with their time.
TEST(ConsoleHost, ARunWhoseServersAreNotFoundEndsWithItsStatus) {
  tests::CurrentDirectory cwd;
  ConsoleRun c;
  MainSettings settings;
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  settings.m_bFtp = settings.m_bMail = 1;
  settings.m_strFtpServer = std::string(name) + ":2121";
  settings.m_strSmtpServer = name;
  settings.m_strStartHtml = "a.html";
  settings.m_strStartText = "mail.txt";
  tests::WriteFile(cwd.file("mail.txt"), "text\r\n");  // read before the server is looked up
  settings.m_strAddress = "192.0.2.7";
  tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};
  ASSERT_TRUE(c.Run(settings));
  EXPECT_EQ(c.host.Exit(), EXIT_SERVER_NOT_FOUND);
  ASSERT_FALSE(c.lines.empty());
  for (const std::string& line : c.lines) {
    ASSERT_GE(line.size(), 9u) << line;
    EXPECT_EQ(line[2], ':');
    EXPECT_EQ(line[5], ':');
    EXPECT_EQ(line[8], ' ');
  }
  bool warned = false;
  for (const std::string& line : c.lines) warned = warned || line.substr(9) == "Warning!!! Can't find FTP sever.";
  EXPECT_TRUE(warned);
  EXPECT_EQ(c.lines.back().substr(9), "ｻｰﾊﾞｱﾄﾞﾚｽ不正");
}

// The public address chosen and no method finds it: nothing was sent, exit
// status 6 (a refused echo service on loopback is the only method).
TEST(ConsoleHost, APublicAddressThatIsNotFoundEndsAsNothingSent) {
  tests::CurrentDirectory cwd;
  tests::HttpServer server({"503:busy"});
  ConsoleRun c;
  MainSettings settings;
  settings.m_bUrl = 1;
  settings.m_nAddressSource = 1;
  settings.m_strPublicMethods = "http";
  settings.m_strEchoUrl = server.base() + "/ip";
  settings.m_strAddress = "192.0.2.7";
  tests::WriteFile(cwd.file("UPDATE.LST"), server.base() + "/nic/update?myip=%IPADDRESS%\r\n");
  ASSERT_TRUE(c.Run(settings, 20000));
  EXPECT_EQ(c.host.Exit(), EXIT_NOTHING_SENT);
  EXPECT_EQ(server.Requests().size(), 1u) << "the echo only; no update went out";
}

}  // namespace
