// The choice of the IPv6 address to publish from the kernel's records.
#include "net/ipv6_choice.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {

using platform::Ipv6AddressRecord;

Ipv6AddressRecord Record(const char* text, std::uint32_t flags = 0, int scope = platform::kScopeUniverse,
                         std::uint32_t preferred = platform::kInfiniteLifetime) {
  Ipv6AddressRecord r;
  EXPECT_EQ(inet_pton(AF_INET6, text, r.address.data()), 1) << text;
  r.prefixLength = 64;
  r.flags = flags;
  r.scope = scope;
  r.preferredLifetime = preferred;
  return r;
}

std::string Chosen(const std::vector<Ipv6AddressRecord>& records, bool allowTemporary) {
  const auto r = ChooseIpv6Address(records, allowTemporary);
  return r ? platform::Ipv6Text(r->address) : "none";
}

TEST(Ipv6Choice, TakesAStableGlobalAddressAndSkipsTheOthers) {
  using namespace platform;
  const Ipv6AddressRecord stable = Record("2001:db8:1::10");
  const Ipv6AddressRecord temporary = Record("2001:db8:1::abcd", kIfaTemporary, kScopeUniverse, 86400);
  const struct {
    const char* what;
    std::vector<Ipv6AddressRecord> records;
    const char* strict;     // allowTemporary 0
    const char* permitted;  // allowTemporary 1
  } cases[] = {
      {"none", {}, "none", "none"},
      {"a stable address", {stable}, "2001:db8:1::10", "2001:db8:1::10"},
      {"link-local by scope", {Record("fe80::1", 0, kScopeLink)}, "none", "none"},
      {"link-local by prefix", {Record("fe80::1")}, "none", "none"},
      {"unique-local fc00::/7", {Record("fd12:3456::1"), Record("fc00::1")}, "none", "none"},
      {"loopback and host scope", {Record("::1", kIfaPermanent, kScopeHost), Record("::1")}, "none", "none"},
      {"IPv4-mapped", {Record("::ffff:203.0.113.5")}, "none", "none"},
      {"deprecated", {Record("2001:db8:1::20", kIfaDeprecated, kScopeUniverse, 0)}, "none", "none"},
      {"preferred lifetime run out", {Record("2001:db8:1::21", 0, kScopeUniverse, 0)}, "none", "none"},
      {"tentative and failed", {Record("2001:db8::30", kIfaTentative), Record("2001:db8::31", kIfaDadFailed)},
       "none", "none"},
      {"a temporary address alone", {temporary}, "none", "2001:db8:1::abcd"},
      {"temporary first, stable second", {temporary, stable}, "2001:db8:1::10", "2001:db8:1::10"},
      {"the unusable ones first", {Record("fe80::1", 0, kScopeLink), Record("fd00::1"), Record("2001:db8::20", kIfaDeprecated, kScopeUniverse, 0), stable},
       "2001:db8:1::10", "2001:db8:1::10"},
      {"the one preferred longest",
       {Record("2001:db8:5::1", 0, kScopeUniverse, 3600), Record("2001:db8:5::2", 0, kScopeUniverse, 7200)},
       "2001:db8:5::2", "2001:db8:5::2"},
      {"equal: the kernel's order", {Record("2001:db8:6::1"), Record("2001:db8:6::2")}, "2001:db8:6::1",
       "2001:db8:6::1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Chosen(c.records, false), c.strict) << c.what;
    EXPECT_EQ(Chosen(c.records, true), c.permitted) << c.what;
  }
}

TEST(Ipv6Choice, GivesTheChosenTextFromTheCurrentSource) {
  const Ipv6AddressRecord r = Record("2001:db8:9::9");
  platform::SetIpv6Source([r] { return platform::Ipv6Addresses(std::vector<Ipv6AddressRecord>{r}); });
  EXPECT_EQ(ChosenIpv6Text(false), "2001:db8:9::9");
  platform::SetIpv6Source([] { return platform::Ipv6Addresses(); });
  EXPECT_EQ(ChosenIpv6Text(false), "");  // unreadable: no address
  platform::SetIpv6Source({});
}

}  // namespace
