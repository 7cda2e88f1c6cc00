// ReplaceKeyword's byte scan, one pass: where a candidate opens and ends.
#include "notify/text/replace_keyword.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

using platform::text::Sjis;

struct Case {
  std::string text;
  std::string expected;
};

TEST(ReplaceKeyword, ReplacesOnlyCandidatesThatMatchBeforeACr) {
  const Case cases[] = {
      {"", ""},
      {"%IPADDRESS%", "V"},
      {"a %IPADDRESS% b %IPADDRESS%\r\n", "a V b V\r\n"},
      {"%IPADDRESS%%IPADDRESS%", "VV"},
      // A "%" inside an open candidate opens nothing; the candidate runs to the CR.
      {"%%IPADDRESS%\r\n", "%%IPADDRESS%\r\n"},
      {"100% %IPADDRESS%\r\n", "100% %IPADDRESS%\r\n"},
      {"100% off\r\n%IPADDRESS%\r\n", "100% off\r\nV\r\n"},
      // LF does not end a candidate; the end of the text keeps it unchanged.
      {"50% off\n%IPADDRESS%", "50% off\n%IPADDRESS%"},
      {"%IPADDRESS%\n%IPADDRESS%", "V\nV"},
      {"50% off", "50% off"},
      {"%", "%"},
      {"%IPADDRESS", "%IPADDRESS"},
      {"%ipaddress%\r\n", "%ipaddress%\r\n"},
      {"%IPADDRESS %\r\n", "%IPADDRESS %\r\n"},
      // The candidate ends at the CR itself, so a keyword right after it is found.
      {"50%\r%IPADDRESS%", "50%\rV"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceKeyword(c.text, "V", "IPADDRESS%"), c.expected) << '"' << c.text << '"';
  }
}

TEST(ReplaceKeyword, DoesNotRescanItsOwnOutput) {
  EXPECT_EQ(ReplaceKeyword("%A%\r\n", "%A%", "A%"), "%A%\r\n");
  EXPECT_EQ(ReplaceKeyword("%A%%A%", "%A", "A%"), "%A%A");
}

TEST(ReplaceKeyword, PassesShiftJisTextThrough) {
  // Second bytes 0x5C (ソ, 表) and 0x7C (−) next to the keyword.
  const std::string text = Sjis("ソ表示−アドレス：%IPADDRESS%（ﾃｽﾄ）\r\n");
  EXPECT_EQ(ReplaceKeyword(text, "10.0.0.1", "IPADDRESS%"), Sjis("ソ表示−アドレス：10.0.0.1（ﾃｽﾄ）\r\n"));
}

}  // namespace
