// A mail from the main window through submission services: STARTTLS with a
// login, and TLS from the start, as the advanced settings set them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "support/smtp_server.h"
#include "support/test_ca.h"
#include "support/transfer_window.h"

namespace {

using tests::SmtpServer;
using tests::TestCa;
using tests::TransferWindow;

TEST(SmtpSubmission, TheMainWindowMailsThroughStartTlsAndThroughTlsFromTheStart) {
  tests::TrustedCa trusted;
  for (bool implicit : {false, true}) {
    SCOPED_TRACE(implicit ? "TLS from the start" : "STARTTLS");
    SmtpServer::Options options;
    options.certFile = TestCa::Shared().localhost().cert;
    options.keyFile = TestCa::Shared().localhost().key;
    options.requireStartTls = !implicit;
    options.implicitTls = implicit;
    options.user = "taro";
    options.password = "s3cret";
    SmtpServer server(options);
    TransferWindow w;
    tests::WriteFile(w.cwd.file("MAIL.LST"), "hanako@example.jp\r\n");
    tests::WriteFile(w.cwd.file("mail.txt"),
                     platform::text::Sjis("Subject: 今日のアドレス\r\n\r\n%IPADDRESS%\r\n"));
    w.SetMail(server.address(), "mail.txt");
    w.dlg.m_settings.m_nMailSecurity = implicit ? 2 : 1;
    w.dlg.m_settings.m_bMailAuth = 1;
    w.dlg.m_settings.m_strMailAccount = "taro";
    w.dlg.m_settings.m_strMailPassword = "s3cret";
    w.dlg.m_settings.m_strMailFrom = "taro@example.jp";
    w.PressTransfer();
    ASSERT_TRUE(w.WaitUntilIdle());
    EXPECT_EQ(w.Status(), "転送成功") << w.Log();
    const std::vector<SmtpServer::Mail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].auth, "taro");
    EXPECT_NE(mails[0].text.find(TransferWindow::kAddress), std::string::npos);
    EXPECT_EQ(w.Log().find("s3cret"), std::string::npos);
    // The headers a standard reader sees.
    EXPECT_EQ(mails[0].headers.Value("Subject"), "今日のアドレス");
    EXPECT_EQ(mails[0].headers.Value("From"), "taro@example.jp");
    EXPECT_EQ(mails[0].headers.Count("Date"), 1);
    EXPECT_EQ(mails[0].headers.Count("Message-ID"), 1);
    EXPECT_TRUE(mails[0].headers.defects.empty());
  }
}

}  // namespace
