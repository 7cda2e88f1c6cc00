// Manual transfers that upload the start templates to a real FTP server
// (pyftpdlib on loopback): the files that arrive, the commands the server sees,
// the result word, and what the log shows.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QStringList>

#include <string>
#include <vector>

#include "support/ftp_server.h"
#include "support/modal.h"
#include "support/transfer_window.h"

namespace {

using tests::FtpServer;
using tests::TransferWindow;
using Files = std::vector<std::string>;

// The address that the expansion of %IPADDRESS% gives.
const std::string kAddress = TransferWindow::kAddress;

TEST(FtpUpload, UploadsTheTemplateListExpanded) {
  struct Case {
    const char* list;
    Files uploaded;
  };
  const Case cases[] = {
      {"a.html;b.html", {"b.html", "index.html"}},
      {"a.html;;b.html", {"index.html"}},  // the list ends at the first empty entry
      {"a.html;", {"index.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    FtpServer server;
    TransferWindow w;
    tests::WriteFile(w.cwd.file("a.html"), "<p>A %IPADDRESS%</p>");
    tests::WriteFile(w.cwd.file("b.html"), "<p>B %IPADDRESS%</p>");
    w.SetFtp(server.address(), c.list);
    w.PressTransfer();
    EXPECT_EQ(w.ButtonText(), "転送ｷｬﾝｾﾙ");
    ASSERT_TRUE(w.WaitUntilIdle());
    EXPECT_EQ(w.Status(), "転送成功");
    EXPECT_EQ(w.ButtonText(), "手動転送");
    EXPECT_EQ(server.UploadedFiles(), c.uploaded);
    EXPECT_EQ(server.File("index.html"), "<p>A " + kAddress + "</p>");
    if (server.Exists("b.html")) {
      EXPECT_EQ(server.File("b.html"), "<p>B " + kAddress + "</p>");
    }
  }
}

TEST(FtpUpload, TheServerSeesTheCommandsInOrder) {
  FtpServer server;
  TransferWindow w;
  tests::WriteFile(w.cwd.file("a.html"), "a");
  tests::WriteFile(w.cwd.file("b.html"), "b");
  w.SetFtp(server.address(), "a.html;b.html");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(server.Commands(), (Files{"user", "pass", "cwd", "type", "port", "stor", "port", "stor", "quit"}));
}

TEST(FtpUpload, TheFirstFileTakesTheFirstFilenameSetting) {
  FtpServer server;
  TransferWindow w;
  tests::WriteFile(w.cwd.file("TAVEK.INI"), "[Extend Option]\r\nFirst Filename=home.htm\r\n");
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.SetFtp(server.address(), "a.html");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(server.UploadedFiles(), Files{"home.htm"});
}

TEST(FtpUpload, SendsAnEmptyTemplateAsAnEmptyFileAndALongOneCutTo20480Bytes) {
  FtpServer server;
  TransferWindow w;
  tests::WriteFile(w.cwd.file("empty.html"), "");
  // The keyword near the start grows the text; the cut is made before the expansion.
  std::string longText = "%IPADDRESS%";
  while (longText.size() < 30000) longText += "0123456789";
  tests::WriteFile(w.cwd.file("long.html"), longText);
  w.SetFtp(server.address(), "empty.html;long.html");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(w.Status(), "転送成功");
  ASSERT_TRUE(server.Exists("index.html"));
  EXPECT_EQ(server.File("index.html"), "");
  EXPECT_EQ(server.File("long.html"), kAddress + longText.substr(11, 20480 - 11));
}

TEST(FtpUpload, AWrongPasswordFailsTheRunAndUploadsNothing) {
  FtpServer server;
  TransferWindow w;
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.SetFtp(server.address(), "a.html", "alice", "wrong");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(w.Status(), "FTP異常終了");
  EXPECT_TRUE(server.UploadedFiles().empty());
  EXPECT_EQ(server.Commands(), (Files{"user", "pass", "quit"}));
}

TEST(FtpUpload, AServerThatLogsInWithoutAPasswordGetsNoPass) {
  FtpServer server(FtpServer::Account{"guest", "unused", true});
  TransferWindow w;
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.SetFtp(server.address(), "a.html", "guest", "unused");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  EXPECT_EQ(w.Status(), "転送成功");
  EXPECT_EQ(server.Commands(), (Files{"user", "cwd", "type", "port", "stor", "quit"}));
  EXPECT_EQ(server.File("index.html"), "a");
}

TEST(FtpUpload, TheLogShowsTheRepliesAndNeverACommandOrThePassword) {
  FtpServer server;
  TransferWindow w;
  tests::WriteFile(w.cwd.file("a.html"), "a");
  w.dlg.AppendLog("from before\r\n");
  w.SetFtp(server.address(), "a.html", "alice", "s3cret");
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  const std::string log = w.Log();
  EXPECT_EQ(log.rfind("Starting FTP Connection.\r\n220", 0), 0u) << log;  // emptied at the start
  for (const char* reply : {"331 ", "230 ", "250 ", "200 Type", "200 Active", "125 ", "226 ", "221 "}) {
    EXPECT_NE(log.find(std::string("\r\n") + reply), std::string::npos) << reply;
  }
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
  for (const char* command : {"user", "pass", "cwd", "type", "port", "stor", "quit"}) {
    EXPECT_EQ(log.find(std::string("\n") + command), std::string::npos) << command;
  }
}

// The message names the full path that was tried.
TEST(FtpUpload, ATemplateThatCannotBeOpenedIsReportedAndFailsTheRun) {
  FtpServer server;
  TransferWindow w;
  w.SetFtp(server.address(), "missing.html");
  QStringList shown;
  tests::WhenModal<QMessageBox>([&](QMessageBox* box) {
    shown = box->text().split('\n');
    box->accept();
  });
  w.PressTransfer();
  ASSERT_TRUE(w.WaitUntilIdle());
  // The message, the file's full path and the system's reason.
  ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
  EXPECT_EQ(shown[1].toStdString(), w.cwd.file("missing.html"));
  EXPECT_FALSE(shown[2].isEmpty());
  EXPECT_EQ(w.Status(), "FTP異常終了");
  EXPECT_EQ(server.Commands().back(), "quit");
}

}  // namespace
