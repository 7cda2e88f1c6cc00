// The URL of an update entry: its credentials taken out for the Authorization
// header, the password masked for the log, and the keywords expanded with
// their values percent-encoded.
#include "notify/update/update_url.h"

#include <gtest/gtest.h>

#include "notify/text/url_expand.h"
#include "platform/text.h"

namespace {

TEST(UpdateUrl, TakesTheCredentialsOutAndMasksThePassword) {
  struct Case {
    const char* url;
    const char* withoutCredentials;
    const char* user;
    const char* password;
    const char* masked;
  };
  const Case cases[] = {
      {"https://bob:s3cret@dyn.example.net/nic/update?myip=1.2.3.4", "https://dyn.example.net/nic/update?myip=1.2.3.4",
       "bob", "s3cret", "https://bob:***@dyn.example.net/nic/update?myip=1.2.3.4"},
      // Percent-encoded characters, and an "@" and ":" inside the password.
      {"https://me%40example.org:p%40ss:w@h.example:8443", "https://h.example:8443", "me@example.org", "p@ss:w",
       "https://me%40example.org:***@h.example:8443"},
      {"https://a:b@c@h.example/x@y", "https://h.example/x@y", "a", "b@c", "https://a:***@h.example/x@y"},
      {"https://token@h.example/", "https://h.example/", "token", "", "https://token@h.example/"},
      {"https://h.example/p?u=a:b@c", "https://h.example/p?u=a:b@c", "", "", "https://h.example/p?u=a:b@c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const UrlCredentials taken = TakeCredentials(c.url);
    EXPECT_EQ(taken.url, c.withoutCredentials);
    EXPECT_EQ(taken.user, c.user);
    EXPECT_EQ(taken.password, c.password);
    EXPECT_EQ(taken.present, *c.user != '\0');
    EXPECT_EQ(MaskedUrl(c.url), c.masked);
  }
  EXPECT_EQ(BasicAuthorization("bob", "s3cret"), "Basic Ym9iOnMzY3JldA==");
}

TEST(UpdateUrl, ExpandsKeywordsWithTheirValuesPercentEncoded) {
  TemplateValues values;
  values.address = "192.0.2.7";
  values.hostName = "my host&co";
  values.osVer = "Linux 6.1";
  values.time.tm_year = 100;
  values.time.tm_mon = 11;
  values.time.tm_mday = 19;
  values.time.tm_hour = 8;
  values.time.tm_min = 5;
  struct Case {
    const char* url;
    const char* expanded;
  };
  const Case cases[] = {
      {"https://h/nic/update?hostname=a.example&myip=%IPADDRESS%", "https://h/nic/update?hostname=a.example&myip=192.0.2.7"},
      // A percent-escape before the keyword does not hide it, as it would in a page template.
      {"https://h/u?x=a%20b&ip=%IPADDRESS%&t=%TIME_A%", "https://h/u?x=a%20b&ip=192.0.2.7&t=2000%2F12%2F19%2008%3A05"},
      // A value cannot add a parameter of its own.
      {"https://h/u?host=%HOSTNAME%", "https://h/u?host=my%20host%26co"},
      // Japanese values go as UTF-8.
      {"https://h/u?t=%TIME_B%", "https://h/u?t=2000%E5%B9%B412%E6%9C%8819%E6%97%A5%2008%E6%99%8205%E5%88%86"},
      // A lone "%" is meant as itself.
      {"https://h/%TAVEK%/%ipaddress%/100%", "https://h/192.0.2.7/%25ipaddress%25/100%25"},
      {"https://h/a%2", "https://h/a%252"},
      {"https://h/u?os=%OS_VER%&d=%YEAR%%MONTH%%DAY%", "https://h/u?os=Linux%206.1&d=20001219"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandUrlKeywords(c.url, values), c.expanded) << c.url;
  // Bytes a URL cannot hold as they are, in the list's own text.
  EXPECT_EQ(ExpandUrlKeywords("https://h/ä b", values), "https://h/%C3%A4%20b");
}

}  // namespace
