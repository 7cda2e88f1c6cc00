// The templates of a run as the sessions read them: a page that cannot be read
// is never stored (the server's file stays as it was), a mail text that cannot
// be read fails the mail at once, and UTF-8 texts (what Linux editors write)
// reach the reader as meant, against a real FTP server, a real SMTP server and
// Python's email parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"

namespace {

using tests::SessionRig;
using Lines = std::vector<std::string>;
using platform::text::Sjis;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const Lines& lines, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines) n += l == line ? 1 : 0;
  return n;
}

// The server's page stays byte for byte: the failing file gets no "stor",
// whatever the data connection's mode, and the files before it still go out.
TEST(TemplateRead, APageThatCannotBeReadLeavesTheServersFileAsItWas) {
  const std::string old = "<html>the page as it was\r\n</html>\r\n";
  struct Case {
    const char* list;
    const char* kept;  // the remote file that stays
    int stors;
  };
  const Case cases[] = {{"missing.html", "index.html", 0}, {"a.html;missing.html", "missing.html", 1}};
  for (const Case& c : cases) {
    for (const int passive : {0, 1}) {
      SCOPED_TRACE(std::string(c.list) + (passive != 0 ? " passive" : " active"));
      tests::FtpServer server;
      server.Put(c.kept, old);
      SessionRig rig;
      tests::WriteFile(rig.cwd.file("a.html"), "<p>A</p>");
      rig.SetFtp(server.address(), c.list);
      rig.settings.m_bFtpPassive = passive;
      rig.Start();
      ASSERT_TRUE(rig.WaitUntilIdle(10000));
      EXPECT_EQ(server.File(c.kept), old);
      EXPECT_EQ(Count(server.Commands(), "stor"), c.stors);
      EXPECT_EQ(server.Commands().back(), "quit");
      EXPECT_EQ(rig.host.Status(), "FTP異常終了");
      const std::string path = rig.cwd.file("missing.html");
      EXPECT_TRUE(Contains(rig.host.log, "Can't read the template " + path + ": ")) << rig.host.log;
      EXPECT_TRUE(Contains(rig.host.log, "!! Nothing is uploaded.\r\n")) << rig.host.log;
      ASSERT_FALSE(rig.host.events.empty());
      EXPECT_EQ(rig.host.events[0].rfind("file error テンプレートファイルを開けません。\n" + path + "\n", 0), 0u)
          << rig.host.events[0];
    }
  }
}

// A missing mail text ends the mail before its server is opened, with the
// reason, and an FTP refusal before it is still reported: the run does not
// wait for the time-out, and reports no cancel.
TEST(TemplateRead, AMailTextThatCannotBeReadFailsTheMailAtOnce) {
  tests::FtpServer ftp;
  tests::SmtpServer smtp;
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("a.html"), "a");
  rig.SetFtp(ftp.address(), "a.html", "alice", "wrong");
  rig.SetMail(smtp.address(), "mail.txt");
  rig.settings.m_strStartText = "missing.txt";
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle(10000));
  EXPECT_EQ(rig.host.Status(), "FTP&ﾒｰﾙ異常終了");
  EXPECT_TRUE(smtp.Mails().empty());
  const std::string path = rig.cwd.file("missing.txt");
  EXPECT_TRUE(Contains(rig.host.log, "Can't read the mail text " + path + ": ")) << rig.host.log;
  EXPECT_FALSE(Contains(rig.host.log, "Starting SMTP Connection.")) << rig.host.log;
  ASSERT_FALSE(rig.host.events.empty());
  EXPECT_EQ(rig.host.events[0].rfind("file error メール本文ファイルを開けません。\n" + path + "\n", 0), 0u)
      << rig.host.events[0];
  EXPECT_FALSE(rig.Smtp().Active());
}

const std::string kBom = "\xEF\xBB\xBF";

// The same mail written in each encoding: the reader gets the same Subject and
// text, with the keyword values (%TIME_B% holds kanji) in place; the log names
// a UTF-8 text and leaves the others' log as it was.
TEST(TemplateRead, AMailTextInUtf8ShiftJisOrAsciiReachesTheReaderAsMeant) {
  const std::string utf8 = "Subject: 住所のお知らせ\r\n\r\n新しいアドレスは %IPADDRESS% です (%TIME_B%)\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string subject;
    std::string logLine;  // "" : no encoding line
  };
  const Case cases[] = {
      {"UTF-8", utf8, "住所のお知らせ", "mail.txt: UTF-8 text, converted to Shift-JIS for the mail.\r\n"},
      {"UTF-8 with BOM", kBom + utf8, "住所のお知らせ",
       "mail.txt: UTF-8 with BOM text, converted to Shift-JIS for the mail.\r\n"},
      {"Shift-JIS", Sjis(utf8), "住所のお知らせ", ""},
      {"ASCII", "Subject: address\r\n\r\nNow %IPADDRESS% (%TIME_A%)\r\n", "address", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tests::SmtpServer server;
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
    tests::WriteFile(rig.cwd.file("mail.txt"), c.bytes);
    rig.SetMail(server.address(), "mail.txt");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "転送成功");
    const std::vector<tests::SmtpServer::Mail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].headers.Value("Subject"), c.subject);
    EXPECT_TRUE(mails[0].headers.defects.empty());
    const std::string& text = mails[0].text;
    if (c.subject == "address") {
      EXPECT_TRUE(Contains(text, std::string("Now ") + SessionRig::kAddress + " (")) << text;
    } else {
      EXPECT_TRUE(Contains(text, std::string("新しいアドレスは ") + SessionRig::kAddress + " です (")) << text;
      EXPECT_TRUE(Contains(text, "年") && Contains(text, "分)")) << text;
    }
    EXPECT_FALSE(Contains(text, "\xEF\xBB\xBF")) << "no byte order mark in the mail";
    if (c.logLine.empty()) {
      EXPECT_FALSE(Contains(rig.host.log, "mail.txt: ")) << rig.host.log;
    } else {
      EXPECT_TRUE(Contains(rig.host.log, c.logLine)) << rig.host.log;
    }
  }
}

// Pages go out in the encoding they were written in, the keyword values in it
// too; the log names a UTF-8 page.
TEST(TemplateRead, APageGoesOutInItsOwnEncoding) {
  const std::string utf8 = "<p>住所 %IPADDRESS% %TIME_B%</p>\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string start;     // what the stored page begins with
    std::string year;      // "年" in the page's encoding
    bool logged;
  };
  const Case cases[] = {
      {"UTF-8", utf8, "<p>住所 " + std::string(SessionRig::kAddress) + " ", "年", true},
      {"UTF-8 with BOM", kBom + utf8, kBom + "<p>住所 " + SessionRig::kAddress + " ", "年", true},
      {"Shift-JIS", Sjis(utf8), Sjis("<p>住所 ") + SessionRig::kAddress + " ", Sjis("年"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tests::FtpServer server;
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("a.html"), c.bytes);
    rig.SetFtp(server.address(), "a.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), "転送成功");
    const std::string page = server.File("index.html");
    EXPECT_EQ(page.rfind(c.start, 0), 0u) << page;
    EXPECT_TRUE(Contains(page, c.year)) << page;
    EXPECT_EQ(Contains(rig.host.log, "a.html: UTF-8"), c.logged) << rig.host.log;
    if (c.logged) {
      EXPECT_TRUE(Contains(rig.host.log, " page, sent as written.\r\n")) << rig.host.log;
    }
  }
}

}  // namespace
