// A settings file written before mail security and the advanced settings
// existed: loaded as it stands, it speaks exactly the old dialogue — helo with
// the bare host name, no EHLO, STARTTLS or AUTH, the FTP account as the sender,
// the server setting's port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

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

}  // namespace
