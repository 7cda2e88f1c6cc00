// The run around its sessions, driven without any window: what a cancel
// leaves behind.
#include "notify/run/transfer_run.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/netinfo.h"
#include "platform/sockets.h"
#include "dialup/dialup.h"
#include "support/fake_adapters.h"
#include "support/modal.h"
#include "support/session_rig.h"
#include "support/smtp_server.h"

namespace {

using tests::SessionRig;

std::string OwnName() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  return name;
}

// The FTP server's lookup is still pending when the run is cancelled; the mail
// session's own lookup then fails. The FTP lookup, completing later, must not
// leave its address for the mail session to connect to. Both servers are named
// by the machine's own name, which resolves through the adapter list: the first
// lookup finds 127.0.0.1 after a while, the second finds nothing, later still.
TEST(TransferRunCancel, ALookupLeftPendingWritesNothingThatTheNextSessionReads) {
  SessionRig rig;
  std::atomic<int> calls{0};
  const platform::AdapterSource saved = platform::SetAdapterSource([&calls]() -> platform::AdapterAddresses {
    const int call = ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(call == 1 ? 300 : 700));
    if (call == 1) return std::vector<std::uint32_t>{htonl(INADDR_LOOPBACK)};
    return std::nullopt;
  });
  rig.SetFtp(OwnName() + ":2121", "a.html");
  rig.SetMail(OwnName() + ":2525", "mail.txt");
  rig.Start();
  ASSERT_TRUE(tests::WaitFor([&] { return calls == 1; }));  // the FTP server's lookup is under way
  rig.run.CancelRun();  // the user's cancel while the FTP server is looked up
  ASSERT_TRUE(rig.WaitUntilIdle());
  // Let the first lookup's thread finish before the source goes.
  EXPECT_TRUE(tests::WaitFor([&] { return calls == 2; }, 5000));
  tests::WaitFor([] { return false; }, 400);
  platform::SetAdapterSource(saved);

  EXPECT_EQ(rig.host.log,
            "FTP conection canceled!!\r\n"
            "Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  EXPECT_EQ(rig.host.Status(), "転送ｷｬﾝｾﾙ");
}

// After an end notification with the dial-up option, the run asks its host to
// hang up the program's line once its result is shown; a start notification
// does not.
TEST(TransferRunEnd, AnEndNotificationHangsUpAfterTheResult) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    tests::SmtpServer server;
    SessionRig rig;
    tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
    tests::WriteFile(rig.cwd.file("end.txt"), "end\r\n");
    rig.SetMail(server.address(), "end.txt");
    rig.settings.m_strEndText = "end.txt";
    rig.settings.m_bRasTimer = 1;
    rig.Start(kind);
    ASSERT_TRUE(rig.WaitUntilIdle());
    const std::vector<std::string> expected =
        kind == 2 ? std::vector<std::string>{"tray success", "sound ", "hang up"}
                  : std::vector<std::string>{"tray success", "sound "};
    EXPECT_EQ(rig.host.events, expected);
  }
}

// The FTP server is not found; the mail still goes out, and the result names
// the FTP server.
TEST(TransferRunEnd, AnFtpServerNotFoundWhileTheMailIsDelivered) {
  tests::SmtpServer server;
  SessionRig rig;
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), "text\r\n");
  rig.SetFtp(OwnName() + ":2121", "a.html");
  rig.SetMail(server.address(), "mail.txt");
  tests::FakeAdapters broken{tests::FakeAdapters::Unreadable{}};
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "FTPｱﾄﾞﾚｽ不正");
  EXPECT_EQ(server.Mails().size(), 1u);
}

// A mail text longer than 20480 bytes goes out as its first 20480 bytes.
TEST(TransferRunEnd, AMailTextOverTheReadLimitIsCut) {
  tests::SmtpServer server;
  SessionRig rig;
  std::string text;
  for (int i = 0; text.size() < 30000; ++i) text += "line " + std::to_string(i) + "\r\n";
  tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
  tests::WriteFile(rig.cwd.file("mail.txt"), text);
  rig.SetMail(server.address(), "mail.txt");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  const std::vector<tests::SmtpServer::Mail> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const std::string cut = text.substr(0, 20480);
  // The text follows the header lines, the varying date and identifier aside.
  const std::string raw = tests::WithoutDateAndMessageId(mails[0].raw);
  const std::size_t body = raw.find("X-mailer: TAVEK Mailer\r\n") + 24;
  // The last line of the cut is completed with CR LF by the encoder.
  EXPECT_EQ(raw.substr(body), cut + (cut.back() == '\n' ? "" : "\r\n"));
}

}  // namespace
