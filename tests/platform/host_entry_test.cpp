// The host entry layout: what fits in the buffer, and reading it back.
#include "platform/host_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::HostEntryAddress;
using platform::WriteHostEntry;

std::vector<std::uint32_t> Range(std::uint32_t n) {
  std::vector<std::uint32_t> v;
  for (std::uint32_t i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

TEST(HostEntry, ReadsBackTheAddressesUpToTheLast) {
  unsigned char buf[1024];
  std::memset(buf, 0xEE, sizeof buf);  // a stale earlier entry
  EXPECT_EQ(WriteHostEntry(buf, sizeof buf, "vm", {7, 8}), 4u + 8u + 3u);
  std::uint32_t a = 0;
  EXPECT_TRUE(HostEntryAddress(buf, 0, a));
  EXPECT_EQ(a, 7u);
  EXPECT_TRUE(HostEntryAddress(buf, 1, a));
  EXPECT_EQ(a, 8u);
  EXPECT_FALSE(HostEntryAddress(buf, 2, a));
  EXPECT_FALSE(HostEntryAddress(buf, -1, a));
  EXPECT_STREQ(reinterpret_cast<char*>(buf) + 12, "vm");
  EXPECT_EQ(buf[1023], 0);
}

TEST(HostEntry, KeepsWhatFitsAndWritesNothingWithoutRoomOrAddress) {
  unsigned char buf[1024] = {};
  // 300 addresses: 254 fit, and three bytes of the name with its terminator.
  EXPECT_EQ(WriteHostEntry(buf, sizeof buf, "hostname", Range(300)), 4u + 1200u + 9u);
  EXPECT_EQ(buf[0], 254);
  EXPECT_STREQ(reinterpret_cast<char*>(buf) + 4 + 254 * 4, "hos");

  unsigned char small[16] = {};
  WriteHostEntry(small, sizeof small, "h", Range(5));
  EXPECT_EQ(small[0], 2);
  EXPECT_STREQ(reinterpret_cast<char*>(small) + 12, "h");

  unsigned char tiny[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(WriteHostEntry(tiny, sizeof tiny, "h", Range(1)), 0u);
  EXPECT_EQ(tiny[0], 1);
  unsigned char none[1024] = {};
  EXPECT_EQ(WriteHostEntry(none, sizeof none, "h", {}), 0u);
  EXPECT_EQ(none[0], 0);
}

// A server's entry holds both families; the IPv4 ones read back as IPv4.
TEST(HostEntry, AServersEntryHoldsAddressesOfBothFamilies) {
  platform::SOCKADDR_INET v6, v4;
  ASSERT_TRUE(platform::ParseAddress("2001:db8::1", v6));
  ASSERT_TRUE(platform::ParseAddress("192.0.2.7", v4));
  unsigned char buf[1024];
  std::memset(buf, 0xEE, sizeof buf);
  EXPECT_EQ(platform::WriteServerHostEntry(buf, sizeof buf, "ftp", {v6, v4}), 4u + 32u + 4u);
  platform::SOCKADDR_INET a;
  ASSERT_TRUE(HostEntryAddress(buf, 0, a));
  EXPECT_EQ(platform::AddressText(a), "2001:db8::1");
  EXPECT_EQ(a.family, 6);
  ASSERT_TRUE(HostEntryAddress(buf, 1, a));
  EXPECT_EQ(platform::AddressText(a), "192.0.2.7");
  EXPECT_EQ(a.family, 4);
  EXPECT_FALSE(HostEntryAddress(buf, 2, a));
  // The own name's reader takes IPv4 entries only.
  std::uint32_t v4Only = 0;
  EXPECT_FALSE(HostEntryAddress(buf, 1, v4Only));

  // 16 bytes an address: 63 fit in the largest entry.
  std::vector<platform::SOCKADDR_INET> many(100, v6);
  platform::WriteServerHostEntry(buf, sizeof buf, "h", many);
  EXPECT_EQ(buf[0], 63);
  // An IPv4 entry reads back through the reader of both families too.
  WriteHostEntry(buf, sizeof buf, "vm", {platform::inet_addr("10.0.0.7")});
  ASSERT_TRUE(HostEntryAddress(buf, 0, a));
  EXPECT_EQ(platform::AddressText(a), "10.0.0.7");
}

}  // namespace
