// The lines of the update list: what each field becomes and which lines are
// refused, and why.
#include "notify/update/update_entry.h"

#include <gtest/gtest.h>

namespace {

using E = UpdateEntryError;

TEST(UpdateEntry, ReadsTheFieldsOfALine) {
  const std::string pin = "AB:CD:" + std::string(58, '0') + "12";  // 64 digits with colons
  struct Fields {
    UpdateKindId kind;
    std::string url, method, bodyFile, pin;
  };
  struct Case {
    std::string line;
    Fields entry;
  };
  const Case cases[] = {
      {"https://u:p@dyn.example.net/nic/update?hostname=h.example.net&myip=%IPADDRESS%",
       {UpdateKindId::Url, "https://u:p@dyn.example.net/nic/update?hostname=h.example.net&myip=%IPADDRESS%", "GET", "", ""}},
      {"http://127.0.0.1:8080/x", {UpdateKindId::Url, "http://127.0.0.1:8080/x", "GET", "", ""}},
      {"  https://hooks.example.org/ip\tpost  hook.json ", {UpdateKindId::Url, "https://hooks.example.org/ip", "POST", "hook.json", ""}},
      {"https://h.example/ PUT", {UpdateKindId::Url, "https://h.example/", "PUT", "", ""}},
      {"https://u:p%2Fq%40r@h.example/x", {UpdateKindId::Url, "https://u:p%2Fq%40r@h.example/x", "GET", "", ""}},
      {"https://h.example/n?mail=a@b.example", {UpdateKindId::Url, "https://h.example/n?mail=a@b.example", "GET", "", ""}},
      {"https://[2001:db8::1]:8443/x", {UpdateKindId::Url, "https://[2001:db8::1]:8443/x", "GET", "", ""}},
      {"HTTPS://h.example/u DELETE", {UpdateKindId::Url, "HTTPS://h.example/u", "DELETE", "", ""}},
      {"https://nas.example:8443/ddns pin=" + pin, {UpdateKindId::Url, "https://nas.example:8443/ddns", "GET", "", pin}},
      {"https://nas.example/ POST body.txt PIN=" + pin, {UpdateKindId::Url, "https://nas.example/", "POST", "body.txt", pin}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    E why = E::Empty;
    const std::optional<UpdateEntry> entry = ParseUpdateEntry(c.line, &why);
    ASSERT_TRUE(entry.has_value()) << UpdateEntryErrorText(why);
    EXPECT_EQ(why, E::None);
    EXPECT_EQ(entry->url, c.entry.url);
    EXPECT_EQ(entry->method, c.entry.method);
    EXPECT_EQ(entry->bodyFile, c.entry.bodyFile);
    EXPECT_EQ(entry->pin, c.entry.pin);
    EXPECT_EQ(entry->kind, c.entry.kind);
  }
}

// The Cloudflare and RFC 2136 forms and a URL's name=, check= and header=.
TEST(UpdateEntry, ReadsTheDnsFormsAndTheirOptions) {
  const std::string secret = "wOSF8dDXbrjz%2Bs7AmTbrhUfoFUg4Dmnvr8ps0GSLKBc=";  // "/" would be %2F
  {
    E why = E::Empty;
    const auto e = ParseUpdateEntry("cloudflare://t0k%40n@example.com/home?type=both&ttl=120&proxied=1", &why);
    ASSERT_TRUE(e.has_value()) << UpdateEntryErrorText(why);
    EXPECT_EQ(e->kind, UpdateKindId::Cloudflare);
    EXPECT_EQ(e->user, "t0k@n");
    EXPECT_EQ(e->server, "example.com");
    EXPECT_EQ(e->record, "home");
    EXPECT_EQ(e->types, RecordTypes::Both);
    EXPECT_EQ(e->ttl, 120);
    EXPECT_EQ(e->proxied, 1);
    EXPECT_EQ(e->api, kCloudflareApi);
  }
  {
    const auto e = ParseUpdateEntry("cloudflare://tok@example.com/@ api=https://127.0.0.1:8443/client/v4/", nullptr);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->types, RecordTypes::A);
    EXPECT_EQ(e->ttl, 1) << "automatic";
    EXPECT_FALSE(e->ttlGiven);
    EXPECT_EQ(e->proxied, -1) << "left as it is";
    EXPECT_EQ(e->api, "https://127.0.0.1:8443/client/v4");
  }
  {
    const auto e = ParseUpdateEntry("dnsupdate://upd:" + secret + "@[2001:db8::53]:5353/home.example.test?type=AAAA&alg=HMAC-SHA512&zone=example.test", nullptr);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind, UpdateKindId::DnsUpdate);
    EXPECT_EQ(e->user, "upd");
    EXPECT_EQ(e->secret, "wOSF8dDXbrjz+s7AmTbrhUfoFUg4Dmnvr8ps0GSLKBc=");
    EXPECT_EQ(e->server, "[2001:db8::53]");
    EXPECT_EQ(e->port, 5353);
    EXPECT_EQ(e->types, RecordTypes::AAAA);
    EXPECT_EQ(e->algorithm, "hmac-sha512");
    EXPECT_EQ(e->zone, "example.test");
    EXPECT_EQ(e->ttl, 300);
  }
  {
    const auto e = ParseUpdateEntry("dnsupdate://upd:" + secret + "@ns.example.test/home", nullptr);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->port, 53);
    EXPECT_EQ(e->algorithm, "hmac-sha256");
    EXPECT_EQ(e->zone, "");
  }
  {
    const auto e = ParseUpdateEntry(
        "https://dyn.example/u?ip=%IPADDRESS% name=home.example check=https://dns.example/dns-query "
        "header=X-Api-Key:abc header=Authorization:Bearer%20xyz",
        nullptr);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind, UpdateKindId::Url);
    EXPECT_EQ(e->method, "GET");
    EXPECT_EQ(e->name, "home.example");
    EXPECT_EQ(e->check, "https://dns.example/dns-query");
    EXPECT_EQ(e->headers, (std::vector<std::string>{"X-Api-Key:abc", "Authorization:Bearer xyz"}));
  }
}

TEST(UpdateEntry, RefusesBadDnsFormsAndOptions) {
  const std::string secret = "c2VjcmV0c2VjcmV0";
  struct Case {
    std::string line;
    E error;
  };
  const Case cases[] = {
      {"cloudflare://example.com/home", E::BadCloudflare},
      {"cloudflare://tok@example.com", E::BadCloudflare},
      {"cloudflare://tok@example.com/", E::BadCloudflare},
      {"cloudflare://@example.com/home", E::BadCloudflare},
      {"cloudflare://tok@example.com/home?type=MX", E::BadOption},
      {"cloudflare://tok@example.com/home?proxied=yes", E::BadOption},
      {"cloudflare://tok@example.com/home?alg=hmac-sha256", E::BadOption},
      {"cloudflare://tok@example.com/home?ttl=0", E::BadOption},
      {"cloudflare://tok@example.com/home POST", E::FieldNotForKind},
      {"cloudflare://tok@example.com/home check=https://d.example/q name=h", E::FieldNotForKind},
      {"cloudflare://tok@example.com/home api=http://127.0.0.1/client/v4", E::PasswordNeedsHttps},
      {"cloudflare://tok@example.com/home api=ftp://x.example/", E::BadCheck},
      {"dnsupdate://upd@ns.example/home", E::BadDnsUpdate},
      {"dnsupdate://upd:" + secret + "@ns.example", E::BadDnsUpdate},
      {"dnsupdate://upd:" + secret + "@ns.example:99999/home", E::BadDnsUpdate},
      {"dnsupdate://upd:" + secret + "@ns.example:x/home", E::BadDnsUpdate},
      {"dnsupdate://:" + secret + "@ns.example/home", E::BadDnsUpdate},
      // A "/" of the secret written as it stands ends the server part early.
      {"dnsupdate://upd:ab/cd=@ns.example/home", E::BadDnsUpdate},
      {"dnsupdate://upd:not*base64@ns.example/home", E::BadSecret},
      {"dnsupdate://upd:" + secret + "@ns.example/home?alg=hmac-md5", E::BadOption},
      {"dnsupdate://upd:" + secret + "@ns.example/home?proxied=1", E::BadOption},
      {"dnsupdate://upd:" + secret + "@ns.example/home pin=" + std::string(64, 'a'), E::FieldNotForKind},
      {"dnsupdate://upd:" + secret + "@ns.example/home api=https://x.example/", E::FieldNotForKind},
      {"https://h.example/u name=home.example", E::CheckNeedsName},
      {"https://h.example/u check=https://d.example/q", E::CheckNeedsName},
      {"https://h.example/u name=h check=d.example/q", E::BadCheck},
      {"https://h.example/u header=NoColon", E::BadHeader},
      {"https://h.example/u header=:v", E::BadHeader},
      {"http://h.example/u header=X-Auth-Token:abc", E::HeaderNeedsHttps},
      {"https://h.example/u api=https://x.example/", E::FieldNotForKind},
      {"gopher://h.example/", E::NotHttp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    E why = E::None;
    EXPECT_FALSE(ParseUpdateEntry(c.line, &why).has_value());
    EXPECT_EQ(why, c.error) << UpdateEntryErrorText(why);
    EXPECT_FALSE(UpdateEntryErrorMessage(why).empty());
  }
  // A header without a secret may go over http://.
  EXPECT_TRUE(ParseUpdateEntry("http://h.example/u header=X-Client:tavek", nullptr).has_value());
}

// What the log and the list editor show of a line: no password, token, TSIG
// secret or secret header value.
TEST(UpdateEntry, MaskedEntriesShowNoSecret) {
  struct Case {
    std::string line;
    std::string shown;
  };
  const Case cases[] = {
      {"https://bob:s3cret@h.example/u  POST\tb.json", "https://bob:***@h.example/u POST b.json"},
      {"cloudflare://tok3n@example.com/home?type=both", "cloudflare://***@example.com/home?type=both"},
      {"cloudflare://tok3n", "cloudflare://***"},
      {"dnsupdate://upd:c2Vj%2FcmV0@ns.example:5353/home", "dnsupdate://upd:***@ns.example:5353/home"},
      {"dnsupdate://upd:ab/cd=@ns.example/home", "dnsupdate://upd:***@ns.example/home"},
      {"dnsupdate://upd:abcd", "dnsupdate://upd:***"},
      {"https://h.example/u header=Authorization:Bearer%20xyz header=X-Client:tavek",
       "https://h.example/u header=Authorization:*** header=X-Client:tavek"},
      {"https://h.example/u name=h check=https://u:pw@d.example/q", "https://h.example/u name=h check=https://u:***@d.example/q"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskedEntry(c.line), c.shown);
}

TEST(UpdateEntry, RefusesLinesThatAreNoEntry) {
  const std::string pin(64, 'a');
  struct Case {
    std::string line;
    E error;
  };
  const Case cases[] = {
      {"", E::Empty},
      {" \t ", E::Empty},
      {"pin=" + pin, E::Empty},
      {"ftp://h.example/", E::NotHttp},
      {"h.example/nic/update", E::NotHttp},
      {"https:///nic/update", E::NoHost},
      {"https://user:pw@/x", E::NoHost},
      {"https://h.example/ FETCH", E::UnknownMethod},
      {"https://h.example/ GET body.json", E::BodyNotAllowed},
      {"https://h.example/ DELETE body.json", E::BodyNotAllowed},
      {"https://h.example/ POST a.json b.json", E::TooManyFields},
      {"https://h.example/ pin=12:34", E::BadPin},
      {"http://h.example/ pin=" + pin, E::PinNeedsHttps},
      {"http://user:pw@h.example/nic/update", E::PasswordNeedsHttps},
      {"http://user@h.example/nic/update", E::PasswordNeedsHttps},
      // A password whose / ? # @ stands unencoded would end the server part
      // early and reach the log as part of the address.
      {"https://user:pa/ss@h.example/nic/update", E::UnencodedUserInfo},
      {"https://user:12/x@h.example/nic/update", E::UnencodedUserInfo},
      {"https://us/er:pass@h.example/nic/update", E::UnencodedUserInfo},
      {"https://user:pa?ss@h.example/nic/update", E::UnencodedUserInfo},
      {"https://us?er:pass@h.example/nic/update", E::UnencodedUserInfo},
      {"https://user:pa#ss@h.example/nic/update", E::UnencodedUserInfo},
      {"http://user:pa/ss@h.example/nic/update", E::UnencodedUserInfo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    E why = E::None;
    EXPECT_FALSE(ParseUpdateEntry(c.line, &why).has_value());
    EXPECT_EQ(why, c.error);
    EXPECT_STRNE(UpdateEntryErrorText(why), "");
    EXPECT_FALSE(UpdateEntryErrorMessage(why).empty());
  }
}

}  // namespace
