// A settings file written before mail security and the advanced settings
// existed: loaded as it stands, it speaks exactly the old dialogue — helo with
// the bare host name, no EHLO, STARTTLS or AUTH, the FTP account as the sender,
// the server setting's port, no PIPELINING; for FTP active mode in clear text with the
// adapter address in the page, and no update session or stored address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "settings/password_form.h"
#include "settings/settings_io.h"
#include "support/server_process.h"
#include "support/session_rig.h"

namespace {

TEST(LegacySettings, AnOldSettingsFileSpeaksTheOldMailDialogue) {
  tests::ScriptedServer server("smtp_accept");
  tests::SessionRig rig;
  tests::WriteFile(rig.cwd.file("TAVEK.INI"),
                   "[FTP Option]\r\nFTP Check=0\r\nServer address=ftp.example.jp\r\nAccount=alice\r\n"
                   "[Mail Option]\r\nMail server address=" + server.address() +
                       "\r\nMail Check=1\r\nMail text filename=mail.txt\r\nMail text filename2=\r\n"
                       "[Others Option]\r\nTimer Check=0\r\n");
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
  settings::LoadSettings(rig.settings);
  EXPECT_EQ(rig.settings.m_nMailSecurity, 0);
  EXPECT_EQ(rig.settings.m_bMailAuth, 0);
  // The keys added since read as the old behaviour: no OAuth sign-in or token
  // command, no CA file of the user's own, the Japanese window.
  EXPECT_TRUE(rig.settings.m_strOAuthRefreshToken.empty());
  EXPECT_TRUE(rig.settings.m_strOAuthTokenCommand.empty());
  EXPECT_TRUE(rig.settings.m_strCaFile.empty());
  EXPECT_EQ(rig.settings.m_nLanguage, 1);
  rig.settings.m_strAddress = tests::SessionRig::kAddress;
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功");
  char name[80] = {};
  ::gethostname(name, sizeof name - 1);
  EXPECT_EQ(server.Transcript(), (std::vector<std::string>{std::string("> helo ") + name, "> mail from: <alice>",
                                                           "> rcpt to: <a@example.jp>", "> data", "mail", "> quit",
                                                           "end"}));
}

TEST(LegacySettings, AnOldSettingsFileSpeaksTheOldFtpDialogue) {
  tests::ScriptedServer server("ftp_accept");
  tests::SessionRig rig;
  const std::string ini = rig.cwd.file("TAVEK.INI");
  tests::WriteFile(ini, "[FTP Option]\r\nFTP Check=1\r\nServer address=" + server.address() +
                            "\r\nAccount=alice\r\nPassword=" + ScrambleText("s3cret") +
                            "\r\nTrancefer directory=pub\r\nHTML filename=a.html\r\nHTML filename2=\r\n"
                            "[Mail Option]\r\nMail Check=0\r\n[Others Option]\r\nTimer Check=0\r\n");
  tests::WriteFile(rig.cwd.file("a.html"), "<p>%IPADDRESS%</p>");
  settings::LoadSettings(rig.settings);
  rig.settings.m_strAddress = tests::SessionRig::kAddress;
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功") << rig.host.log;
  std::vector<std::string> transcript = server.Transcript();
  // The data port is the client's own: only its address is fixed.
  for (std::string& line : transcript) {
    if (line.rfind("> port 127,0,0,1,", 0) == 0) line = "> port";
  }
  EXPECT_EQ(transcript, (std::vector<std::string>{"> user alice", "> pass s3cret", "> cwd pub", "> type a", "> port",
                                                  "> stor index.html",
                                                  std::string("data: <p>") + tests::SessionRig::kAddress + "</p>",
                                                  "> quit", "end"}));
  EXPECT_EQ(rig.host.log.find("URL"), std::string::npos) << rig.host.log;
  EXPECT_FALSE(platform::files::FileExists("UPDATE.LST"));
  EXPECT_EQ(tests::ReadFile(ini).find("Last Published"), std::string::npos);
}

}  // namespace
