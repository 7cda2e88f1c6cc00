// The kernel's IPv6 address records with their flags, read over netlink from
// an interface of the test's own namespace, and the replaceable source.
#include "platform/ipv6_addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "support/net_namespace.h"

namespace {

using platform::Ipv6AddressRecord;

std::array<std::uint8_t, 16> Address(const char* text) {
  std::array<std::uint8_t, 16> a{};
  EXPECT_EQ(inet_pton(AF_INET6, text, a.data()), 1) << text;
  return a;
}

const Ipv6AddressRecord* Find(const std::vector<Ipv6AddressRecord>& records, const char* text) {
  for (const Ipv6AddressRecord& r : records) {
    if (r.address == Address(text)) return &r;
  }
  return nullptr;
}

TEST(Ipv6Addresses, ReadsTheAddressesOfAnInterfaceWithTheirFlags) {
  tests::NetNamespace ns;
  ASSERT_TRUE(ns.ok());
  ASSERT_TRUE(ns.Run("echo 0 > /proc/sys/net/ipv6/conf/va/accept_dad && echo 2 > /proc/sys/net/ipv6/conf/va/use_tempaddr"
                     " && ip -6 addr add 2001:db8:1::10/64 dev va nodad"
                     " && ip -6 addr add fd00:1::10/64 dev va nodad"
                     " && ip -6 addr add 2001:db8:1::20/64 dev va nodad preferred_lft 0 valid_lft 3600"
                     " && ip -6 addr add 2001:db8:2::1/64 dev va nodad mngtmpaddr"));
  const platform::Ipv6Addresses records = platform::GetIpv6Addresses();
  ASSERT_TRUE(records.has_value());

  const Ipv6AddressRecord* stable = Find(*records, "2001:db8:1::10");
  ASSERT_NE(stable, nullptr);
  EXPECT_EQ(stable->prefixLength, 64);
  EXPECT_EQ(stable->scope, platform::kScopeUniverse);
  EXPECT_EQ(stable->flags & (platform::kIfaTemporary | platform::kIfaDeprecated), 0u);
  EXPECT_EQ(stable->preferredLifetime, platform::kInfiniteLifetime);

  const Ipv6AddressRecord* deprecated = Find(*records, "2001:db8:1::20");
  ASSERT_NE(deprecated, nullptr);
  EXPECT_NE(deprecated->flags & platform::kIfaDeprecated, 0u);
  EXPECT_EQ(deprecated->preferredLifetime, 0u);
  EXPECT_LE(deprecated->validLifetime, 3600u);

  ASSERT_NE(Find(*records, "fd00:1::10"), nullptr);
  const Ipv6AddressRecord* manager = Find(*records, "2001:db8:2::1");
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(manager->flags & platform::kIfaManageTempAddr, 0u);  // only IFA_FLAGS carries this bit

  // The kernel made a temporary address from the managing one, and the
  // interface has its link-local address.
  int temporary = 0, linkLocal = 0;
  for (const Ipv6AddressRecord& r : *records) {
    if ((r.flags & platform::kIfaTemporary) != 0 && r.address[0] == 0x20 && r.address[5] == 0x02) ++temporary;
    if (r.scope == platform::kScopeLink) ++linkLocal;
  }
  EXPECT_EQ(temporary, 1);
  EXPECT_GE(linkLocal, 1);
  EXPECT_EQ(platform::Ipv6Text(stable->address), "2001:db8:1::10");
}

TEST(Ipv6Addresses, ReadsFromAReplacedSourceUntilItIsRestored) {
  Ipv6AddressRecord r;
  r.address = Address("2001:db8::7");
  platform::SetIpv6Source([r] { return platform::Ipv6Addresses(std::vector<Ipv6AddressRecord>{r}); });
  ASSERT_TRUE(platform::GetIpv6Addresses().has_value());
  EXPECT_EQ(platform::GetIpv6Addresses()->size(), 1u);
  platform::SetIpv6Source([] { return platform::Ipv6Addresses(); });
  EXPECT_FALSE(platform::GetIpv6Addresses().has_value());
  platform::SetIpv6Source({});
  EXPECT_TRUE(platform::GetIpv6Addresses().has_value());
}

}  // namespace
