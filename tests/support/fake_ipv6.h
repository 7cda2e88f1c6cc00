// The machine's IPv6 addresses as a test says, for as long as the object lives.
#pragma once

#include <vector>

#include "platform/ipv6_addresses.h"

namespace tests {

class FakeIpv6 {
 public:
  explicit FakeIpv6(std::vector<platform::Ipv6AddressRecord> records);
  // One stable global address with a /64 prefix.
  explicit FakeIpv6(const char* address);
  ~FakeIpv6();
  FakeIpv6(const FakeIpv6&) = delete;
  FakeIpv6& operator=(const FakeIpv6&) = delete;
};

}  // namespace tests
