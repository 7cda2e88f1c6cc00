// The keyword passes with fixed values: their order, the value forms and
// Japanese text passing through.
#include "notify/text/template_expand.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

using platform::text::Sjis;

// The time is chosen to show the value forms: tm_year counts from 1900 and tm_mon from 0, so month
// 11 comes out as 12, and the one-digit hour, minute and second show zero padding. ipv6Address is
// left unset here, and the tests that need it set it themselves.
TemplateValues Fixed() {
  TemplateValues v;
  v.address = "ADDR";
  v.socksVer = "GNU C Library 2.36";
  v.hostName = "host";
  v.tavekVer = Sjis("TAVEK Version 0.9β7");
  v.osVer = "Linux 6.1.0-18-amd64";
  v.memory = "64MB";
  v.time.tm_year = 2000 - 1900;
  v.time.tm_mon = 11;
  v.time.tm_mday = 19;
  v.time.tm_hour = 7;
  v.time.tm_min = 5;
  v.time.tm_sec = 9;
  return v;
}

struct Case {
  std::string text;
  std::string expected;
};

// The rows fit passes that each run over the whole text and stop at the first % that does not open
// their own keyword. In "%DAY%/%MONTH%/%YEAR%" the year and month passes meet %DAY% first and give
// up; the day pass then puts in 19 and stops at %MONTH%. A stray % as in "100% " blocks every pass
// in the same way, and a line end does not restart the scan.
TEST(ExpandKeywords, GivesTheExpandedTextOfEveryTableRow) {
  const Case cases[] = {
      {"", ""},
      {"%YEAR%/%MONTH%/%DAY%\r\n", "2000/12/19\r\n"},
      {"%DAY%/%MONTH%/%YEAR%\r\n", "19/%MONTH%/%YEAR%\r\n"},
      {"%HOSTNAME% (%IPADDRESS%)\r\n", "host (%IPADDRESS%)\r\n"},
      {"%IPADDRESS% (%HOSTNAME%)\r\n", "ADDR (host)\r\n"},
      {"100% %IPADDRESS%\r\n", "100% %IPADDRESS%\r\n"},
      {"%IPADDRESS% and %IPADDRESS%\r\n", "ADDR and ADDR\r\n"},
      {"%ipaddress%\r\n", "%ipaddress%\r\n"},
      {"%%IPADDRESS%\r\n", "%%IPADDRESS%\r\n"},
      {"50% off", "50% off"},
      {"x %IPADDRESS%", "x ADDR"},
      {"%IPADDRESS%\n%HOSTNAME%\n", "ADDR\nhost\n"},
      {"%HOSTNAME%\n%IPADDRESS%\n", "host\n%IPADDRESS%\n"},
      {"%TAVEK%\r\n", "ADDR\r\n"},
  };
  const TemplateValues values = Fixed();
  for (const Case& c : cases) EXPECT_EQ(ExpandKeywords(c.text, values), c.expected) << '"' << c.text << '"';
}

// The rows follow the pass order, with %IPV6ADDRESS% as a sixteenth after the fifteen. Each
// keyword stands alone in its text, so no other keyword can block its pass.
TEST(ExpandKeywords, ReplacesAllFifteenKeywordsWithTheirValueForms) {
  const Case cases[] = {
      {"%TAVEK%", "ADDR"},
      {"%SOCKS_VER%", "GNU C Library 2.36"},
      {"%IPADDRESS%", "ADDR"},
      {"%HOSTNAME%", "host"},
      {"%TAVEK_VER%", Sjis("TAVEK Version 0.9β7")},
      {"%OS_VER%", "Linux 6.1.0-18-amd64"},
      {"%TIME_A%", "2000/12/19 07:05"},
      {"%TIME_B%", Sjis("2000年12月19日 07時05分")},
      {"%YEAR%", "2000"},
      {"%MONTH%", "12"},
      {"%DAY%", "19"},
      {"%HOUR%", "07"},
      {"%MINUTE%", "05"},
      {"%SECOND%", "09"},
      {"%MEMORY%", "64MB"},
      {"%IPV6ADDRESS%", "2001:db8::10"},
  };
  TemplateValues values = Fixed();
  values.ipv6Address = "2001:db8::10";
  for (const Case& c : cases) EXPECT_EQ(ExpandKeywords(c.text + "\r\n", values), c.expected + "\r\n") << c.text;
}

TEST(ExpandKeywords, ALaterPassExpandsKeywordsInsideEarlierValues) {
  TemplateValues values = Fixed();
  values.address = "%HOSTNAME%";  // pass 1 puts in a keyword of pass 4
  values.memory = "%YEAR%";       // pass 15 puts in a keyword of pass 9: stays
  // Pass 1 gives "%HOSTNAME% %MEMORY%", pass 4 turns that into "host %MEMORY%", and pass 15 puts
  // in %YEAR% when the year pass is already over.
  EXPECT_EQ(ExpandKeywords("%TAVEK% %MEMORY%\r\n", values), "host %YEAR%\r\n");
}

// %IPV6ADDRESS% is the last pass: the earlier ones do not see it, and it is
// empty where there is no global IPv6 address.
TEST(ExpandKeywords, TheIpv6AddressComesLastAndMayBeEmpty) {
  TemplateValues values = Fixed();
  values.ipv6Address = "2001:db8::10";
  EXPECT_EQ(ExpandKeywords("%IPADDRESS%\r\n[%IPV6ADDRESS%]\r\n", values), "ADDR\r\n[2001:db8::10]\r\n");
  EXPECT_EQ(ExpandKeywords("%IPV6ADDRESS% %IPADDRESS%\r\n", values), "2001:db8::10 %IPADDRESS%\r\n");
  values.ipv6Address.clear();
  EXPECT_EQ(ExpandKeywords("v6=%IPV6ADDRESS%;\r\n", values), "v6=;\r\n");
}

TEST(ExpandKeywords, LeavesJapaneseTextAsItIs) {
  // In Shift-JIS 表 and 予 end in the byte 5C, a backslash, and the half-width kana are single bytes
  // above 7F. Trail bytes start at 40, so the byte of % (25) cannot be half of a character.
  const std::string text = Sjis("本日の表示：%IPADDRESS%（ﾃｽﾄ）～\r\n予定表−%HOSTNAME%\r\n");
  EXPECT_EQ(ExpandKeywords(text, Fixed()), Sjis("本日の表示：ADDR（ﾃｽﾄ）～\r\n予定表−host\r\n"));
}

TEST(MemoryText, GivesWholeMegabytesRoundedDown) {
  EXPECT_EQ(MemoryText(64ull << 20), "64MB");
  // 100000000 / 1048576 is 95.4, so the fraction is dropped. The next value is one byte short of
  // 16385 MB and also needs more than 32 bits.
  EXPECT_EQ(MemoryText(100000000), "95MB");
  EXPECT_EQ(MemoryText((16ull << 30) + (1 << 20) - 1), "16384MB");
  EXPECT_EQ(MemoryText(0), "0MB");
}

}  // namespace
