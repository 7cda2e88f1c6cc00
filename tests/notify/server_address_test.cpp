// Server settings with and without a port.
#include "notify/server_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerAddress, TakesAPortAfterTheLastColonAndTheDefaultOtherwise) {
  struct Case {
    const char* setting;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"ftp.example.jp", "ftp.example.jp", 21},
      {"192.0.2.1", "192.0.2.1", 21},
      {"ftp.example.jp:2121", "ftp.example.jp", 2121},
      {"192.0.2.1:65535", "192.0.2.1", 65535},
      {"127.0.0.1:1", "127.0.0.1", 1},
      {"", "", 21},
      // Not a port: the whole setting stays the host, which then is not found.
      {"host:", "host:", 21},
      {"host:0", "host:0", 21},
      {"host:65536", "host:65536", 21},
      {"host:21x", "host:21x", 21},
      {"host:-1", "host:-1", 21},
      {"host: 21", "host: 21", 21},
      {"host:000021", "host:000021", 21},
      {":21", ":21", 21},
  };
  for (const Case& c : cases) {
    const ServerAddress a = SplitServerAddress(c.setting, kFtpPort);
    EXPECT_EQ(a.host, c.host) << c.setting;
    EXPECT_EQ(a.port, c.port) << c.setting;
  }
  EXPECT_EQ(SplitServerAddress("mail.example.jp", kSmtpPort).port, 25);
}

}  // namespace
