// What an EHLO reply offers.
#include "notify/session/smtp_capabilities.h"

#include <gtest/gtest.h>

namespace {

TEST(SmtpCapabilities, ReadsTheKeywordsAndTheLoginMechanisms) {
  const std::string reply =
      "250-mail.example.jp Hello\r\n250-PIPELINING\r\n250-starttls\r\n250-AUTH=LOGIN\r\n"
      "250-AUTH PLAIN scram-sha-256\r\n250 8BITMIME\r\n";
  EXPECT_TRUE(Offers(reply, "STARTTLS"));
  EXPECT_TRUE(Offers(reply, "8bitmime"));
  EXPECT_FALSE(Offers(reply, "SMTPUTF8"));
  EXPECT_FALSE(Offers(reply, "MAIL.EXAMPLE.JP Hello"));  // a keyword is one word
  EXPECT_EQ(AuthMechanisms(reply), (std::vector<std::string>{"LOGIN", "PLAIN", "SCRAM-SHA-256"}));
  EXPECT_TRUE(AuthMechanisms("250 mail.example.jp\r\n").empty());
}

}  // namespace
