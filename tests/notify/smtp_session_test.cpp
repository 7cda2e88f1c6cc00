// The mail session driven without any window (a recording host and a plain
// message window), against a real SMTP server and scripted servers on
// loopback; and the FTP session handing the run over to it.
#include "notify/session/smtp_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"

namespace {

using tests::SessionRig;
using Lines = std::vector<std::string>;

TEST(SmtpSession, MailsTheTextToEveryRecipientAndReportsEachStep) {
  tests::SmtpServer server;
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\nb@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
  rig.SetMail(server.address(), "mail.txt");
  rig.settings.m_strFtpAccount = "alice@example.jp";
  rig.Start();
  EXPECT_EQ(rig.Smtp().state(), SmtpSession::State::Greeting);
  ASSERT_TRUE(rig.WaitUntilIdle());

  const std::vector<tests::SmtpServer::Mail> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "alice@example.jp");
  EXPECT_EQ(mails[0].to, (Lines{"a@example.jp", "b@example.jp"}));
  EXPECT_EQ(mails[0].raw.rfind("To: a@example.jp,b@example.jp\r\nMIME-Version: 1.0\r\n", 0), 0u) << mails[0].raw;
  EXPECT_EQ(mails[0].headers.Value("From"), "alice@example.jp");
  EXPECT_NE(mails[0].text.find(std::string("Now ") + SessionRig::kAddress), std::string::npos) << mails[0].text;
  EXPECT_EQ(rig.host.statuses, (Lines{"SMTP接続中", "ﾒｰﾙ送信中", "転送成功"}));
  EXPECT_EQ(rig.host.events, (Lines{"tray success", "sound "}));
  EXPECT_EQ(rig.host.log.rfind("Starting SMTP Connection.\r\n220", 0), 0u) << rig.host.log;
  EXPECT_EQ(rig.host.log.find("rcpt"), std::string::npos) << "commands never reach the log";
  EXPECT_EQ(rig.Smtp().state(), SmtpSession::State::Idle);
  EXPECT_FALSE(rig.Smtp().Active());
  EXPECT_TRUE(rig.Smtp().MailTo().empty());
}

// Sixty recipients, a Japanese Subject and the sender setting: the server
// takes the mail (every line within its limit), and its headers decode as
// they were meant.
TEST(SmtpSession, AMailToManyRecipientsArrivesWithItsHeadersDecodable) {
  tests::SmtpServer server;
  SessionRig rig;
  std::string list;
  std::string to;
  for (int i = 1; i <= 60; ++i) {
    const std::string address = "recipient" + std::to_string(i) + "@example.jp";
    list += address + "\r\n";
    to += (to.empty() ? "" : ", ") + address;
  }
  tests::WriteFile(rig.cwd.file("MAIL.LST"), list);
  tests::WriteFile(rig.cwd.file("mail.txt"),
                   platform::text::Sjis("Subject: IPアドレス変更のお知らせ %IPADDRESS%\r\n\r\n新しいアドレス %IPADDRESS%\r\n"));
  rig.SetMail(server.address(), "mail.txt");
  rig.settings.m_strFtpAccount = "alice";
  rig.settings.m_strMailFrom = "notify@example.jp";
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;

  const std::vector<tests::SmtpServer::Mail> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].to.size(), 60u);
  const tests::DecodedHeaders& headers = mails[0].headers;
  EXPECT_EQ(headers.Value("Subject"), std::string("IPアドレス変更のお知らせ ") + SessionRig::kAddress);
  EXPECT_EQ(headers.Value("To"), to);
  EXPECT_EQ(headers.Value("From"), "notify@example.jp");
  EXPECT_FALSE(headers.date.empty()) << headers.Value("Date");
  EXPECT_NE(headers.Value("Message-ID").find('@'), std::string::npos);
  EXPECT_TRUE(headers.defects.empty()) << headers.defects[0];
  EXPECT_NE(mails[0].text.find(std::string("\r\n\r\n新しいアドレス ") + SessionRig::kAddress + "\r\n"),
            std::string::npos)
      << mails[0].text;
  for (unsigned char b : mails[0].raw) ASSERT_LT(b, 0x80) << "7-bit data";
}

TEST(SmtpSession, ARefusedRecipientQuitsAtOnceAndSendsNoMail) {
  tests::ScriptedServer server("smtp_rcpt_refused");
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\nb@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
  rig.SetMail(server.address(), "mail.txt");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了");
  EXPECT_EQ(rig.host.events, (Lines{"tray failure", "sound "}));
  const Lines transcript = server.Transcript();
  ASSERT_GE(transcript.size(), 2u);
  EXPECT_EQ(transcript[transcript.size() - 2], "> quit");
  for (const std::string& line : transcript) EXPECT_NE(line, "> data");
}

// A recipient list with a zero byte in it would reach only the recipients
// before it: the list is refused, nobody gets the mail, and the run is not a
// success.
TEST(SmtpSession, AListWithAZeroByteIsRefusedWithTheLineNamed) {
  tests::ScriptedServer server("smtp_accept");
  SessionRig rig;
  g_nTimeoutSec = 1;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), std::string("a@example.jp\r\nb@exa\0mple.jp\r\nc@example.jp\r\n", 42));
  tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
  rig.SetMail(server.address(), "mail.txt");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle(10000));
  // A failure, not the time-out's cancel.
  EXPECT_EQ(rig.host.Status(), "ﾒｰﾙ異常終了");
  ASSERT_FALSE(rig.host.events.empty());
  EXPECT_EQ(rig.host.events[0].rfind("file error 宛先リストを開けません。\n" + rig.cwd.file("MAIL.LST") +
                                         "\n行 2 に 0 のバイトがあります",
                                     0),
            0u)
      << rig.host.events[0];
  EXPECT_NE(rig.host.log.find("Warning!!! Can't read MAIL.LST: no mail is sent.\r\n"), std::string::npos);
  for (const std::string& line : server.Transcript()) EXPECT_EQ(line.find("rcpt"), std::string::npos) << line;
}

// FTP refused at "pass", then the mail session runs and delivers: the run
// reports the FTP failure.
TEST(SmtpSession, FollowsTheFtpSessionWhateverItsResult) {
  tests::FtpServer ftp;
  tests::SmtpServer smtp;
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("a.html"), "a");
  tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
  rig.SetFtp(ftp.address(), "a.html", "alice", "wrong");
  rig.SetMail(smtp.address(), "mail.txt");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "FTP異常終了");
  EXPECT_EQ(smtp.Mails().size(), 1u);
  EXPECT_TRUE(ftp.UploadedFiles().empty());
  EXPECT_NE(rig.host.log.find("Starting SMTP Connection.\r\n"), std::string::npos);
}

}  // namespace
