// The data port of the replies to "EPSV" and "PASV".
#include "notify/session/passive_reply.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
  const char* reply;
  std::optional<std::uint16_t> port;
};

TEST(PassiveReply, TheEpsvReplyNamesThePortBetweenItsDelimiters) {
  const Case cases[] = {
      {"229 Entering Extended Passive Mode (|||6446|)\r\n", 6446},
      {"229 Entering Extended Passive Mode (!!!1!)\r\n", 1},
      {"229 ok (|||65535|)\r\n", 65535},
      {"229-first line\r\n229 Entering Extended Passive Mode (|||2121|)\r\n", 2121},
      {"229 (|||65536|)\r\n", std::nullopt},
      {"229 (|||0|)\r\n", std::nullopt},
      {"229 (|||123456|)\r\n", std::nullopt},
      {"229 (|||6446!)\r\n", std::nullopt},   // the delimiters differ
      {"229 (|2|::1|6446|)\r\n", std::nullopt},  // an address is not taken
      {"229 (1116461)\r\n", std::nullopt},    // a digit is no delimiter
      {"229 (|||6446|\r\n", std::nullopt},
      {"229 (||||)\r\n", std::nullopt},
      {"229 (|||", std::nullopt},
      {"229 Entering Extended Passive Mode\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEpsvPort(c.reply), c.port) << c.reply;
}

TEST(PassiveReply, ThePasvReplyNamesThePortOfItsSixNumbers) {
  const Case cases[] = {
      {"227 Entering Passive Mode (127,0,0,1,4,1)\r\n", 1025},
      {"227 Entering Passive Mode (10,0,0,5,255,255)\r\n", 65535},
      {"227 Entering Passive Mode 192,0,2,7,0,21\r\n", 21},   // without parentheses
      {"227 =192,0,2,7,19,137\r\n", 5001},
      {"227 Mode 2 ok (127,0,0,1,0,22)\r\n", 22},             // a lone number before them
      {"227 (127,0,0,1,256,1)\r\n", std::nullopt},            // not a byte
      {"227 (127,0,0,1,0,0)\r\n", std::nullopt},              // port 0
      {"227 (127,0,0,1,4)\r\n", std::nullopt},
      {"227 (127,0,0,1,4,)\r\n", std::nullopt},
      {"227 (1270,0,0,1,4,1)\r\n", std::nullopt},
      {"227 Entering Passive Mode\r\n", std::nullopt},
      {"227", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePasvPort(c.reply), c.port) << c.reply;
}

}  // namespace
