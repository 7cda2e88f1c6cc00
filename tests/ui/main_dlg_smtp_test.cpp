// Manual transfers that mail the start mail text through a real SMTP server
// (aiosmtpd on loopback): the envelope, the message as it arrives and as it
// decodes from ISO-2022-JP, the result word, what the log shows, and the mail
// after the FTP upload in one run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "platform/text.h"
#include "support/fake_adapters.h"
#include "support/ftp_server.h"
#include "support/mail_headers.h"
#include "support/modal.h"
#include "support/smtp_server.h"
#include "support/transfer_window.h"

namespace {

using platform::text::Sjis;
using tests::SmtpServer;
using tests::TransferWindow;
using Lines = std::vector<std::string>;

const std::string kHeaders =
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain;charset=iso-2022-jp\r\n"
    "X-mailer: TAVEK Mailer\r\n";

std::string HostName() {
  char name[80] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// The log's lines, cut at CR LF.
Lines LogLines(const std::string& log) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end = log.find("\r\n"); end != std::string::npos; end = log.find("\r\n", start)) {
    lines.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  if (start < log.size()) lines.push_back(log.substr(start));
  return lines;
}

// The reply codes of the log's lines after the connection line; "?" for a line
// that is no reply.
Lines ReplyCodes(const Lines& lines, std::size_t from) {
  Lines codes;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const bool reply = l.size() >= 3 && std::isdigit(static_cast<unsigned char>(l[0])) &&
                       std::isdigit(static_cast<unsigned char>(l[1])) && std::isdigit(static_cast<unsigned char>(l[2]));
    codes.push_back(reply ? l.substr(0, 3) : "?");
  }
  return codes;
}

bool HasBareLineFeed(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
  }
  return false;
}

// The main window set up to mail the start mail text "mail.txt" (Shift-JIS)
// from alice@example.jp to the list.
struct MailRun {
  MailRun(const std::string& recipients, const std::string& text) {
    tests::WriteFile(w.cwd.file("MAIL.LST"), recipients);
    tests::WriteFile(w.cwd.file("mail.txt"), text);
    w.SetText(1008, "alice@example.jp");
    w.SetMail(server.address(), "mail.txt");
  }
  SmtpServer server;
  TransferWindow w;
};

TEST(SmtpMail, DeliversTheExpandedTextInIso2022JpToEveryRecipient) {
  struct Case {
    const char* what;
    std::string text;      // the template, UTF-8 (written in Shift-JIS)
    std::string expected;  // the message after the four header lines, decoded
  };
  const Case cases[] = {
      {"Japanese, half-width katakana, a single period",
       "IPアドレスは%IPADDRESS%です。\r\nﾃｽﾄ ｶﾞｯｺｳ ｱa\r\n.\r\n..二つ\r\n最後の行\r\n",
       "IPアドレスは192.0.2.7です。\r\nテスト ガッコウ アa\r\n.\r\n..二つ\r\n最後の行\r\n\r\n"},
      {"its own header lines first", "Subject: IP %IPADDRESS%\r\n\r\n本文\r\n",
       "Subject: IP 192.0.2.7\r\n\r\n本文\r\n\r\n"},
      {"bare LF line ends", "一行目\n.\n三行目", "一行目\r\n.\r\n三行目\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailRun run("a@example.jp\r\nb@example.jp\r\n", Sjis(c.text));
    run.w.PressTransfer();
    ASSERT_TRUE(run.w.WaitUntilIdle());
    EXPECT_EQ(run.w.Status(), "転送成功");

    const std::vector<SmtpServer::Mail> mails = run.server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const SmtpServer::Mail& mail = mails[0];
    EXPECT_EQ(mail.helo, HostName());
    EXPECT_EQ(mail.from, "alice@example.jp");
    EXPECT_EQ(mail.to, (Lines{"a@example.jp", "b@example.jp"}));
    // The sender added, being an address; the date and identifier vary.
    EXPECT_EQ(tests::WithoutDateAndMessageId(mail.text),
              "To: a@example.jp,b@example.jp\r\n" + kHeaders + "From: alice@example.jp\r\n" + c.expected);
    EXPECT_FALSE(HasBareLineFeed(mail.raw));
    for (unsigned char b : mail.raw) ASSERT_LT(b, 0x80) << "7-bit data";

    // The connection line and the server's replies, never a command or the mail.
    const Lines log = LogLines(run.w.Log());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Starting SMTP Connection.");
    EXPECT_EQ(ReplyCodes(log, 1), (Lines{"220", "250", "250", "250", "250", "354", "250", "221"})) << run.w.Log();
    EXPECT_EQ(run.w.Log().find("example.jp"), std::string::npos);
  }
}

TEST(SmtpMail, AnEmptyRecipientListSendsDataAtOnceWhichTheServerRefuses) {
  MailRun run("", Sjis("本文\r\n"));
  run.w.PressTransfer();
  ASSERT_TRUE(run.w.WaitUntilIdle());
  EXPECT_EQ(run.w.Status(), "ﾒｰﾙ異常終了");
  EXPECT_TRUE(run.server.Mails().empty());
  // greeting, "helo", "mail from:", the refused "data", "quit".
  EXPECT_EQ(ReplyCodes(LogLines(run.w.Log()), 1), (Lines{"220", "250", "250", "503", "221"})) << run.w.Log();
}

// The replies' lines reach the edit after each reply's next command has gone
// out, several at a time; reading the controls in between (as every minute
// tick does) loses none of them, and the edit ends up showing the whole log.
TEST(SmtpMail, TheLogEditCatchesUpWithEveryReplyLine) {
  MailRun run("a@example.jp\r\nb@example.jp\r\nc@example.jp\r\n", Sjis("本文\r\n"));
  run.w.PressTransfer();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (run.w.Run().TransferBusy() && std::chrono::steady_clock::now() < deadline) {
    tests::WaitFor([] { return false; }, 1);  // a moment of messages
    run.w.dlg.UpdateData(TRUE);
  }
  ASSERT_FALSE(run.w.Run().TransferBusy());
  EXPECT_EQ(run.w.Status(), "転送成功");
  // greeting, "helo", "mail from:", three "rcpt to:", "data", the mail, "quit".
  EXPECT_EQ(ReplyCodes(LogLines(run.w.Log()), 1), (Lines{"220", "250", "250", "250", "250", "250", "354", "250", "221"}))
      << run.w.Log();
  EXPECT_TRUE(tests::WaitFor([&] { return run.w.dlg.GetDlgItem(1021).GetText() == run.w.Log(); }, 2000))
      << run.w.dlg.GetDlgItem(1021).GetText();
}

TEST(SmtpMail, AServerNameThatIsNotFoundEndsTheRun) {
  MailRun run("a@example.jp\r\n", "Hello\r\n");
  // The own host name, which resolves to the adapters' addresses: none can be read.
  run.w.SetText(1022, HostName() + ":2525");
  tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};
  run.w.PressTransfer();
  ASSERT_TRUE(run.w.WaitUntilIdle());
  EXPECT_EQ(run.w.Status(), "SMTPｱﾄﾞﾚｽ不正");
  EXPECT_EQ(run.w.Log(), "Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  EXPECT_FALSE(run.w.dlg.IsTimerRunning(TIMER_TRANSFER_TIMEOUT));
  EXPECT_TRUE(run.server.Mails().empty());
}

TEST(SmtpMail, FollowsTheFtpUploadInOneRunWhateverTheUploadsResult) {
  struct Case {
    const char* password;
    const char* word;
  };
  const Case cases[] = {{"s3cret", "転送成功"}, {"wrong", "FTP異常終了"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    tests::FtpServer ftp;
    SmtpServer smtp;
    TransferWindow w;
    tests::WriteFile(w.cwd.file("a.html"), "<p>%IPADDRESS%</p>");
    tests::WriteFile(w.cwd.file("mail.txt"), Sjis("新しいアドレス %IPADDRESS%\r\n"));
    tests::WriteFile(w.cwd.file("MAIL.LST"), "bob@example.jp\r\n");
    w.SetFtp(ftp.address(), "a.html", "alice", c.password);
    w.SetMail(smtp.address(), "mail.txt");
    w.PressTransfer();
    ASSERT_TRUE(w.WaitUntilIdle());
    EXPECT_EQ(w.Status(), c.word);
    EXPECT_EQ(ftp.Exists("index.html"), c.password == std::string("s3cret"));

    const std::vector<SmtpServer::Mail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "alice");  // the FTP account is the sender
    EXPECT_EQ(mails[0].to, Lines{"bob@example.jp"});
    // No "From:": the account is no address.
    EXPECT_EQ(tests::WithoutDateAndMessageId(mails[0].text),
              "To: bob@example.jp\r\n" + kHeaders + "新しいアドレス 192.0.2.7\r\n\r\n");

    // The mail session begins after the FTP session's last reply ("quit").
    const std::string log = w.Log();
    const std::size_t ftpQuit = log.find("221 ");
    const std::size_t smtpStart = log.find("Starting SMTP Connection.\r\n");
    ASSERT_NE(smtpStart, std::string::npos) << log;
    EXPECT_EQ(log.find("Starting FTP Connection.\r\n"), 0u);
    EXPECT_LT(ftpQuit, smtpStart) << log;
  }
}

}  // namespace
