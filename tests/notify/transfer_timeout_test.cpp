// The session time-out taken from the "Timeout" setting.
#include "notify/session/transfer_timeout.h"

#include <gtest/gtest.h>

#include <climits>

#include "settings/globals.h"
#include "support/ftp_server.h"
#include "support/session_rig.h"

namespace {

TEST(TransferTimeout, SecondsBecomeMillisecondsAndNoSettingCancelsAtOnce) {
  struct Case {
    int seconds;
    unsigned ms;
  };
  const Case cases[] = {
      {60, 60000}, {1, 1000}, {0, 60000}, {-5, 60000}, {INT_MIN, 60000}, {3000000, INT_MAX}, {INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(TransferTimeoutMs(c.seconds), c.ms) << c.seconds;
}

// "Timeout=0" once cancelled every run the moment its session started.
TEST(TransferTimeout, ARunWithTimeoutZeroGoesThrough) {
  tests::FtpServer server;
  tests::SessionRig rig;
  g_nTimeoutSec = 0;
  tests::WriteFile(rig.cwd.file("a.html"), "a");
  rig.SetFtp(server.address(), "a.html");
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(rig.host.Status(), "転送成功");
  EXPECT_EQ(server.UploadedFiles(), (std::vector<std::string>{"index.html"}));
}

}  // namespace
