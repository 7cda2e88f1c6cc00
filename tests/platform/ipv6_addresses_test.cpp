// The kernel's IPv6 address records with their flags, read over netlink from
// an interface of the test's own namespace, and the replaceable source.
#include "platform/ipv6_addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/if_addr.h>

#include <cstring>

#include "platform/sockets/ipv6_dump.h"
#include "support/net_namespace.h"
#include "support/netlink_message.h"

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

std::vector<std::uint8_t> NetlinkMessage(std::uint16_t type, std::uint32_t sequence,
                                         const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out;
  tests::AppendNetlinkMessage(out, type, sequence, body);
  return out;
}

// An RTM_NEWADDR body with the given attributes (type, IPv6 address text).
std::vector<std::uint8_t> AddressBody(std::uint8_t family,
                                      const std::vector<std::pair<std::uint16_t, const char*>>& attributes) {
  ifaddrmsg ifa{};
  ifa.ifa_family = family;
  ifa.ifa_prefixlen = 64;
  ifa.ifa_index = 3;
  std::vector<std::uint8_t> body(sizeof ifa);
  std::memcpy(body.data(), &ifa, sizeof ifa);
  for (const auto& [type, text] : attributes) {
    const std::array<std::uint8_t, 16> address = Address(text);
    tests::AppendRouteAttribute(body, type, address.data(), address.size());
  }
  return body;
}

std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The dump's datagrams read without the kernel: only the request's messages
// of the IPv6 family count, the point-to-point link's own end wins, an error
// fails the dump, and a message cut short is not read.
TEST(Ipv6Addresses, ReadsTheDumpsMessagesOfTheRequestUpToItsEnd) {
  using platform::Ipv6DumpStep;
  const auto own = NetlinkMessage(RTM_NEWADDR, 1, AddressBody(AF_INET6, {{IFA_ADDRESS, "2001:db8::1"}}));
  const auto pointToPoint = NetlinkMessage(
      RTM_NEWADDR, 1, AddressBody(AF_INET6, {{IFA_LOCAL, "2001:db8::2"}, {IFA_ADDRESS, "2001:db8::99"}}));
  const auto otherRequest = NetlinkMessage(RTM_NEWADDR, 2, AddressBody(AF_INET6, {{IFA_ADDRESS, "2001:db8::3"}}));
  const auto ipv4 = NetlinkMessage(RTM_NEWADDR, 1, AddressBody(AF_INET, {}));
  const auto done = NetlinkMessage(NLMSG_DONE, 1, {0, 0, 0, 0});

  std::vector<Ipv6AddressRecord> records;
  EXPECT_EQ(platform::ReadIpv6Dump(Join({own, otherRequest, ipv4}), 1, records), Ipv6DumpStep::More);
  EXPECT_EQ(platform::ReadIpv6Dump(Join({pointToPoint, done, own}), 1, records), Ipv6DumpStep::Done);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(platform::Ipv6Text(records[0].address), "2001:db8::1");
  EXPECT_EQ(records[0].prefixLength, 64);
  EXPECT_EQ(records[0].interfaceIndex, 3);
  EXPECT_EQ(platform::Ipv6Text(records[1].address), "2001:db8::2");

  records.clear();
  EXPECT_EQ(platform::ReadIpv6Dump(NetlinkMessage(NLMSG_ERROR, 1, std::vector<std::uint8_t>(20, 0)), 1, records),
            Ipv6DumpStep::Failed);
  const auto cut = Join({own, pointToPoint});
  EXPECT_EQ(platform::ReadIpv6Dump(std::span(cut).first(cut.size() - 4), 1, records), Ipv6DumpStep::More);
  EXPECT_EQ(records.size(), 1u);
}

}  // namespace
