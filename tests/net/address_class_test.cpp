// The classes of IPv4 addresses and the strict dotted-decimal reading.
#include "net/address_class.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressClass, ClassifiesEachRangeUpToItsEdges) {
  const struct {
    const char* address;
    AddressClass expected;
  } cases[] = {
      {"0.0.0.0", AddressClass::Unspecified},      {"0.255.255.255", AddressClass::Unspecified},
      {"9.255.255.255", AddressClass::Global},     {"10.0.0.0", AddressClass::Private},
      {"10.255.255.255", AddressClass::Private},   {"11.0.0.0", AddressClass::Global},
      {"172.15.255.255", AddressClass::Global},    {"172.16.0.1", AddressClass::Private},
      {"172.31.255.255", AddressClass::Private},   {"172.32.0.0", AddressClass::Global},
      {"192.168.1.10", AddressClass::Private},     {"192.169.0.1", AddressClass::Global},
      {"100.63.255.255", AddressClass::Global},    {"100.64.0.0", AddressClass::Shared},
      {"100.127.255.255", AddressClass::Shared},   {"100.128.0.0", AddressClass::Global},
      {"127.0.0.1", AddressClass::Loopback},       {"127.255.255.254", AddressClass::Loopback},
      {"169.254.3.4", AddressClass::LinkLocal},    {"169.255.0.1", AddressClass::Global},
      {"192.0.2.7", AddressClass::Documentation},  {"198.51.100.1", AddressClass::Documentation},
      {"203.0.113.5", AddressClass::Documentation}, {"203.0.114.5", AddressClass::Global},
      {"224.0.0.1", AddressClass::Multicast},      {"239.255.255.250", AddressClass::Multicast},
      {"240.0.0.1", AddressClass::Reserved},       {"255.255.255.255", AddressClass::Reserved},
      {"8.8.8.8", AddressClass::Global},           {"223.255.255.255", AddressClass::Global},
  };
  for (const auto& c : cases) {
    const std::optional<std::uint32_t> a = ParseDottedIpv4(c.address);
    ASSERT_TRUE(a.has_value()) << c.address;
    EXPECT_EQ(ClassifyIpv4(*a), c.expected) << c.address;
    EXPECT_EQ(DottedIpv4(*a), c.address);
  }
}

TEST(AddressClass, TellsUsableAndUnreachableClassesApart) {
  EXPECT_TRUE(IsUsableAddress(AddressClass::Global));
  EXPECT_TRUE(IsUsableAddress(AddressClass::Documentation));
  EXPECT_TRUE(IsUsableAddress(AddressClass::Private));
  for (AddressClass c : {AddressClass::Loopback, AddressClass::LinkLocal, AddressClass::Unspecified,
                         AddressClass::Multicast, AddressClass::Reserved}) {
    EXPECT_FALSE(IsUsableAddress(c));
  }
  EXPECT_TRUE(IsBehindNat(AddressClass::Private));
  EXPECT_TRUE(IsBehindNat(AddressClass::Shared));
  EXPECT_FALSE(IsBehindNat(AddressClass::Global));
  EXPECT_FALSE(IsBehindNat(AddressClass::Documentation));
}

TEST(AddressClass, ReadsOnlyStrictDottedDecimal) {
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "01.2.3.4", "1..3.4",
                          "1.2.3.-4", "1.2.3.4x", "a.b.c.d", "1.2.3.1000", "::1", "0x7f.0.0.1"}) {
    EXPECT_FALSE(ParseDottedIpv4(bad).has_value()) << '"' << bad << '"';
  }
  EXPECT_EQ(ParseDottedIpv4("0.0.0.0"), 0u);
  EXPECT_EQ(ParseDottedIpv4("1.2.3.4"), 0x01020304u);
}

}  // namespace
