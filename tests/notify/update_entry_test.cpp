// The lines of the update list: what each field becomes and which lines are
// refused, and why.
#include "notify/update/update_entry.h"

#include <gtest/gtest.h>

namespace {

using E = UpdateEntryError;

TEST(UpdateEntry, ReadsTheFieldsOfALine) {
  const std::string pin = "AB:CD:" + std::string(58, '0') + "12";  // 64 digits with colons
  struct Case {
    std::string line;
    UpdateEntry entry;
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
  }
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
