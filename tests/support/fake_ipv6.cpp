#include "support/fake_ipv6.h"

#include <arpa/inet.h>

namespace tests {

FakeIpv6::FakeIpv6(std::vector<platform::Ipv6AddressRecord> records) {
  platform::SetIpv6Source([records] { return platform::Ipv6Addresses(records); });
}

FakeIpv6::FakeIpv6(const char* address) {
  platform::Ipv6AddressRecord r;
  inet_pton(AF_INET6, address, r.address.data());
  r.prefixLength = 64;
  platform::SetIpv6Source([r] { return platform::Ipv6Addresses({r}); });
}

FakeIpv6::~FakeIpv6() { platform::SetIpv6Source({}); }

}  // namespace tests
