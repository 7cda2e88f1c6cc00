// Server settings with and without a port.
#include "notify/text/server_address.h"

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

TEST(ServerAddress, TakesAnIpv6AddressInBracketsWithAnOptionalPort) {
  struct Case {
    const char* setting;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"[2001:db8::1]:2121", "2001:db8::1", 2121},
      {"[::1]", "::1", 990},
      {"[::1]:65535", "::1", 65535},
      // Without brackets the colons belong to the address: no port.
      {"2001:db8::1", "2001:db8::1", 990},
      {"::1", "::1", 990},
      // Brackets followed by anything but ":port" are no address with a port.
      {"[::1]:", "[::1]:", 990},
      {"[::1]:0", "[::1]:0", 990},
      {"[::1]2121", "[::1]2121", 990},
      {"[::1", "[::1", 990},
      {"[]:21", "[]:21", 990},
  };
  for (const Case& c : cases) {
    const ServerAddress a = SplitServerAddress(c.setting, kFtpsPort);
    EXPECT_EQ(a.host, c.host) << c.setting;
    EXPECT_EQ(a.port, c.port) << c.setting;
  }
}

}  // namespace
