// The mail session against scripted SMTP servers (tests/support/scripted/smtp_*),
// each with one behaviour: the command lines on the wire, refusals, a server
// that never answers the mail, one that reads the mail slowly, and mail files
// that cannot be opened. The transcript is what the server saw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/mail_headers.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/transfer_window.h"

namespace {

using platform::text::Sjis;
using tests::ServerProcess;
using tests::TransferWindow;
using Lines = std::vector<std::string>;

std::string Helo() {
  char name[80] = {};
  ::gethostname(name, sizeof name - 1);
  return std::string("> helo ") + name;
}

// A mail-only run of the start mail text "mail.txt" from the account to the
// list, against the script, which writes the mail data it receives to a file
// that Mail() reads.
struct ScriptedMail {
  ScriptedMail(const std::string& script, const std::string& recipients, const std::string& account = "alice")
      : server("scripted/" + script + ".py", {out.file("mail")}) {
    tests::WriteFile(w.cwd.file("MAIL.LST"), recipients);
    tests::WriteFile(w.cwd.file("mail.txt"), "Hello\r\n");
    w.SetText(1008, account);
    w.SetMail(server.address(), "mail.txt");
  }
  void ToTheEnd() {
    w.PressTransfer();
    EXPECT_TRUE(w.WaitUntilIdle());
  }
  std::string Mail() const { return tests::ReadFile(out.file("mail")); }
  tests::TempDir out;
  ServerProcess server;
  TransferWindow w;
};

TEST(SmtpDialogue, SendsTheCommandLinesOfTheTable) {
  struct Case {
    const char* what;
    std::string recipients;
    std::string account;
    bool byName;  // the server setting names "localhost", which is looked up
    Lines commands;
    std::string to;  // the "To: " line
  };
  const Case cases[] = {
      {"two recipients", "a@example.jp\r\nb@example.jp\r\n", "alice", false,
       {Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> rcpt to: <b@example.jp>", "> data"},
       "To: a@example.jp,b@example.jp\r\n"},
      {"server looked up by name", "a@example.jp\r\n", "alice", true,
       {Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> data"}, "To: a@example.jp\r\n"},
      {"empty account", "a@example.jp\r\n", "", false,
       {Helo(), "> mail from: <>", "> rcpt to: <a@example.jp>", "> data"}, "To: a@example.jp\r\n"},
      {"the list ends at its first empty line", "a@example.jp\r\n\r\nb@example.jp\r\n", "alice", false,
       {Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> data"}, "To: a@example.jp\r\n"},
      {"empty list: data after mail from", "", "alice", false, {Helo(), "> mail from: <alice>", "> data"},
       "To: \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMail run("smtp_accept", c.recipients, c.account);
    if (c.byName) run.w.SetText(1022, "localhost:" + std::to_string(run.server.port()));
    run.ToTheEnd();
    EXPECT_EQ(run.w.Status(), "転送成功");
    Lines expected = c.commands;
    expected.insert(expected.end(), {"mail", "> quit", "end"});
    EXPECT_EQ(run.server.Transcript(), expected);
    EXPECT_EQ(run.Mail().substr(0, c.to.size()), c.to);
    // The replies alone: one "250 Recipient OK" per "rcpt to:".
    std::string log = "Starting SMTP Connection.\r\n220 Ready\r\n250 Hello\r\n250 Sender OK\r\n";
    for (std::size_t i = 3; i < c.commands.size(); ++i) log += "250 Recipient OK\r\n";
    EXPECT_EQ(run.w.Log(), log + "354 Send the mail\r\n250 Queued\r\n221 Bye\r\n");
  }
}

TEST(SmtpDialogue, ReadsTheRecipientListAfreshAtEveryRecipient) {
  ScriptedMail run("smtp_slow_rcpt", "a@example.jp\r\n");
  run.w.PressTransfer();
  // While the first "rcpt to:" waits for its reply, the list grows by one.
  ASSERT_TRUE(tests::WaitFor([&] { return run.w.Smtp().ItemIndex() == 1; }, 10000));
  tests::WriteFile(run.w.cwd.file("MAIL.LST"), "a@example.jp\r\nb@example.jp\r\n");
  ASSERT_TRUE(run.w.WaitUntilIdle());
  EXPECT_EQ(run.w.Status(), "転送成功");
  EXPECT_EQ(run.server.Transcript(), (Lines{Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>",
                                            "> rcpt to: <b@example.jp>", "> data", "mail", "> quit", "end"}));
  const std::string to = "To: a@example.jp,b@example.jp\r\n";
  EXPECT_EQ(run.Mail().substr(0, to.size()), to);
}

TEST(SmtpRefusal, QuitsAtOnceAndSendsNoMail) {
  struct Case {
    const char* script;
    Lines transcript;
    const char* lastReplies;  // the end of the log
  };
  const Case cases[] = {
      {"smtp_rcpt_refused",
       {Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> rcpt to: <b@example.jp>", "> quit", "end"},
       "250 Recipient OK\r\n550 No such user\r\n221 Bye\r\n"},
      // After "quit" the server watches for anything more until the client closes.
      {"smtp_data_2xx",
       {Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> rcpt to: <b@example.jp>", "> data",
        "> quit", "closed", "end"},
       "250 Nothing to send\r\n221 Bye\r\n"},
      {"smtp_greeting_4xx", {"> quit", "end"}, "Starting SMTP Connection.\r\n421 Too busy\r\n221 Bye\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptedMail run(c.script, "a@example.jp\r\nb@example.jp\r\n");
    run.ToTheEnd();
    EXPECT_EQ(run.w.Status(), "ﾒｰﾙ異常終了");
    if (c.transcript.empty()) {
      // The server was never opened.
      EXPECT_EQ(run.w.Log().find("Starting SMTP Connection."), std::string::npos) << run.w.Log();
    } else {
      EXPECT_EQ(run.server.Transcript(), c.transcript);
    }
    const std::string log = run.w.Log();
    const std::string tail = c.lastReplies;
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
  }
}

TEST(SmtpStall, AServerThatNeverAnswersTheMailIsEndedByTheTimeOut) {
  ScriptedMail run("smtp_silent_after_mail", "a@example.jp\r\n");
  g_nTimeoutSec = 2;
  run.ToTheEnd();
  EXPECT_EQ(run.w.Status(), "転送ｷｬﾝｾﾙ");
  const std::string log = run.w.Log();
  EXPECT_NE(log.find("354 Send the mail\r\nSMTP conection canceled!!\r\n"), std::string::npos) << log;
  EXPECT_EQ(run.server.Transcript(),
            (Lines{Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> data", "mail", "closed", "end"}));
}

TEST(SmtpMailBlock, ReachesAServerThatReadsSlowlyWholeWithoutBlockingTheWindow) {
  ScriptedMail run("smtp_slow_reader", "a@example.jp\r\n");
  // 20480 bytes of lines holding one half-width katakana, five times as many on
  // the wire: far more than the sockets take while the server does not read.
  std::string text;
  for (int i = 0; i < 10240; ++i) text += Sjis("ｱ") + "\n";
  tests::WriteFile(run.w.cwd.file("mail.txt"), text);

  bool blocked = false;  // looked at from every event loop, nested ones included
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] { blocked = blocked || platform::WSAIsBlocking(); });
  watch.start(5);
  run.ToTheEnd();
  watch.stop();
  EXPECT_FALSE(blocked);
  EXPECT_EQ(run.w.Status(), "転送成功");

  std::string expected =
      "To: a@example.jp\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/plain;charset=iso-2022-jp\r\n"
      "X-mailer: TAVEK Mailer\r\n";
  for (int i = 0; i < 10240; ++i) expected += "\x1B$B%\"\x1B(B\r\n";  // ア is 0x2522
  expected += "\r\n.\r\n";
  // The date and identifier vary; no "From:", the account being no address.
  const std::string mail = tests::WithoutDateAndMessageId(run.Mail());
  EXPECT_EQ(mail.size(), expected.size());
  EXPECT_TRUE(mail == expected);
  EXPECT_EQ(run.server.Transcript(), (Lines{Helo(), "> mail from: <alice>", "> rcpt to: <a@example.jp>", "> data",
                                            "mail", "> quit", "end"}));
}

// A list that cannot be read fails the mail with "quit" at once, without the
// time-out's wait (a text that cannot be read: tests/notify/template_read_test).
TEST(SmtpFiles, AListThatCannotBeOpenedIsNamedAndFailsTheMailAtOnce) {
  ScriptedMail run("smtp_accept", "a@example.jp\r\n");
  std::filesystem::remove(run.w.cwd.file("MAIL.LST"));
  QStringList shown;
  tests::WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text().split('\n');
    box->accept();
  });
  run.ToTheEnd();
  // The message, the file's full path and the system's reason.
  ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
  EXPECT_EQ(shown[1].toStdString(), run.w.cwd.file("MAIL.LST"));
  EXPECT_FALSE(shown[2].isEmpty());
  EXPECT_EQ(run.w.Status(), "ﾒｰﾙ異常終了");
  EXPECT_EQ(run.server.Transcript(), (Lines{Helo(), "> mail from: <alice>", "> quit", "end"}));
}

}  // namespace
