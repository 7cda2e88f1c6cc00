// Bytes that a server (or whoever sits on the path before the handshake)
// sends right after the reply that a TLS handshake follows: the session fails
// at once, sends nothing more in clear and names the reason in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/globals.h"
#include "support/server_process.h"
#include "support/session_rig.h"
#include "support/temp_dir.h"

namespace {

using tests::SessionRig;
using Lines = std::vector<std::string>;

constexpr char kLine[] = "The server sent more data before the TLS handshake!! Connection closed.\r\n";

TEST(TlsInjection, BytesAfterTheReplyBeforeTheHandshakeEndTheSessionAtOnce) {
  struct Case {
    const char* protocol;
    const char* injection;
    Lines transcript;
    const char* reply;
    const char* word;
  };
  const Case cases[] = {
      {"ftp", "whole", {"> AUTH TLS", "closed", "end"}, "234 Go ahead\r\n", "FTP異常終了"},
      {"ftp", "partial", {"> AUTH TLS", "closed", "end"}, "234 Go ahead\r\n", "FTP異常終了"},
      {"smtp", "whole", {"> EHLO " , "> STARTTLS", "closed", "end"}, "220 Ready to start TLS\r\n", "ﾒｰﾙ異常終了"},
      {"smtp", "partial", {"> EHLO ", "> STARTTLS", "closed", "end"}, "220 Ready to start TLS\r\n", "ﾒｰﾙ異常終了"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " " + c.injection);
    tests::ServerProcess server("scripted/tls_injection.py", {c.protocol, c.injection});
    SessionRig rig;
    g_nTimeoutSec = 30;  // a stall would end as a cancel, not as the failure
    if (std::string(c.protocol) == "ftp") {
      tests::WriteFile(rig.cwd.file("a.html"), "a");
      rig.SetFtp(server.address(), "a.html");
      rig.settings.m_nFtpSecurity = 1;
    } else {
      tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
      tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
      rig.SetMail(server.address(), "mail.txt");
      rig.settings.m_nMailSecurity = 1;
    }
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle());
    EXPECT_EQ(rig.host.Status(), c.word);
    EXPECT_NE(rig.host.log.find(std::string(c.reply) + kLine), std::string::npos) << rig.host.log;
    EXPECT_EQ(rig.host.log.find("Injected"), std::string::npos) << rig.host.log;
    Lines transcript = server.Transcript();
    // EHLO names the client: only its verb is compared.
    for (std::string& line : transcript) {
      if (line.rfind("> EHLO ", 0) == 0) line = "> EHLO ";
    }
    EXPECT_EQ(transcript, c.transcript);
  }
}

}  // namespace
