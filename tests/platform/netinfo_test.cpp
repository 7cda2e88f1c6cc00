// The machine's adapter addresses, checked against Qt's own enumeration of the
// interfaces, and the replaceable source.
#include "platform/netinfo.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QNetworkInterface>
#include <algorithm>

#include "support/fake_adapters.h"

namespace {

TEST(NetInfo, ListsTheIpv4AddressesOfActiveNonLoopbackInterfaces) {
  std::vector<std::uint32_t> expected;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto flags = i.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack)) {
      continue;
    }
    for (const QNetworkAddressEntry& e : i.addressEntries()) {
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) expected.push_back(htonl(e.ip().toIPv4Address()));
    }
  }
  const platform::AdapterAddresses actual = platform::GetAdapterAddresses();
  ASSERT_TRUE(actual.has_value());
  std::vector<std::uint32_t> sortedActual = *actual;
  std::sort(sortedActual.begin(), sortedActual.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sortedActual, expected);
}

TEST(NetInfo, ReadsFromAReplacedSourceUntilItIsRestored) {
  const platform::AdapterAddresses system = platform::GetAdapterAddresses();
  {
    tests::FakeAdapters fake({"10.0.0.12", "10.0.0.1"});
    EXPECT_EQ(platform::GetAdapterAddresses(), (std::vector<std::uint32_t>{htonl(0x0A00000C), htonl(0x0A000001)}));
    {
      tests::FakeAdapters unreadable{tests::FakeAdapters::Unreadable{}};
      EXPECT_FALSE(platform::GetAdapterAddresses().has_value());
    }
    EXPECT_EQ(platform::GetAdapterAddresses()->size(), 2u);
  }
  EXPECT_EQ(platform::GetAdapterAddresses(), system);
}

}  // namespace
