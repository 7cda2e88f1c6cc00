// A template or mail text that cannot be opened is named by the full path it
// was looked for at, not only by the name in the settings: a relative name is
// taken from the settings directory, which the user may not know.
#include <gtest/gtest.h>

#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/server_process.h"
#include "support/session_rig.h"

namespace {

using tests::SessionRig;

TEST(FileErrorPath, AMissingTemplateOrMailTextIsNamedByItsFullPath) {
  {
    tests::FtpServer server;
    SessionRig rig;
    g_nTimeoutSec = 2;
    rig.SetFtp(server.address(), "missing.html");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle(10000));
    ASSERT_FALSE(rig.host.events.empty());
    EXPECT_EQ(rig.host.events[0].rfind("file error テンプレートファイルを開けません。\n" + rig.cwd.file("missing.html") + "\n", 0), 0u)
        << rig.host.events[0];
  }
  {
    tests::ScriptedServer server("smtp_accept");
    SessionRig rig;
    g_nTimeoutSec = 1;
    tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
    rig.SetMail(server.address(), "texts/missing.txt");
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle(10000));
    ASSERT_FALSE(rig.host.events.empty());
    EXPECT_EQ(rig.host.events[0].rfind("file error メール本文ファイルを開けません。\n" + rig.cwd.file("texts/missing.txt") + "\n", 0), 0u)
        << rig.host.events[0];
  }
}

}  // namespace
