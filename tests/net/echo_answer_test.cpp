// The answer of an address echo service: one IPv4 address as text.
#include "net/echo_answer.h"

#include <gtest/gtest.h>

namespace {

TEST(EchoAnswer, TakesOneAddressWithBlanksAroundAndNothingElse) {
  const struct {
    const char* body;
    std::optional<std::uint32_t> expected;
  } cases[] = {
      {"203.0.113.5", 0xCB007105u},
      {"203.0.113.5\n", 0xCB007105u},
      {"  203.0.113.5\r\n\r\n", 0xCB007105u},
      {"\t8.8.4.4 ", 0x08080404u},
      {"", std::nullopt},
      {"\r\n", std::nullopt},
      {"<html><body>203.0.113.5</body></html>", std::nullopt},
      {"{\"ip\":\"203.0.113.5\"}", std::nullopt},
      {"203.0.113.5\n198.51.100.1\n", std::nullopt},
      {"2001:db8::1\n", std::nullopt},
      {"Current IP Address: 203.0.113.5", std::nullopt},
      {"999.0.113.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseEchoAnswer(c.body), c.expected) << '"' << c.body << '"';
}

}  // namespace
