// Whether the start notification publishes an IPv6 address: only the start
// templates of the sessions that are on count, and a file that is missing
// counts as not holding the keyword.
#include "notify/address/ipv6_use.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(Ipv6Use, OnlyTheStartTemplatesOfTheSessionsThatAreOnCount) {
  tests::CurrentDirectory cwd;
  tests::WriteFile("plain.html", "%IPADDRESS%");
  tests::WriteFile("six.html", "[%IPV6ADDRESS%]");
  tests::WriteFile("six.txt", "v6 %IPV6ADDRESS%");
  tests::WriteFile("end.html", "%IPV6ADDRESS%");
  tests::WriteFile("hook.json", "{\"ip6\": \"%IPV6ADDRESS%\"}");
  const struct {
    int ftp, mail, url;
    const char* startHtml;
    const char* startText;
    const char* updateList;
    bool uses;
  } cases[] = {
      {1, 1, 0, "plain.html", "plain.html", "", false},
      {1, 0, 0, "plain.html;six.html", "", "", true},         // a later file of the list
      {0, 1, 0, "six.html", "plain.html", "", false},         // FTP off: its pages do not count
      {0, 1, 0, "", "six.txt", "", true},
      {1, 0, 0, "missing.html;six.html", "", "", true},       // a missing file holds nothing
      {1, 0, 0, "plain.html;;six.html", "", "", false},       // the list ends at an empty entry
      {0, 0, 1, "", "", "https://h.example/u?ip=%IPV6ADDRESS%\r\n", true},
      {0, 0, 1, "", "", "https://h.example/u POST hook.json\r\n", true},
      {0, 0, 1, "", "", "https://h.example/u?ip=%IPADDRESS%\r\n", false},
      {1, 1, 0, "", "", "https://h.example/u?ip=%IPV6ADDRESS%\r\n", false},  // URL updates off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.startHtml) + " | " + c.startText + " | " + c.updateList);
    tests::WriteFile("UPDATE.LST", c.updateList);
    MainSettings s;
    s.m_bFtp = c.ftp;
    s.m_bMail = c.mail;
    s.m_bUrl = c.url;
    s.m_strStartHtml = c.startHtml;
    s.m_strEndHtml = "end.html";
    s.m_strStartText = c.startText;
    EXPECT_EQ(StartTemplatesUseIpv6(s), c.uses);
  }
}

}  // namespace
