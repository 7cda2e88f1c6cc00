// A fake list of the machine's adapter addresses for the lifetime of the object:
// the own host name (and the empty name) then resolve to these addresses, or fail
// to resolve when the list is made unreadable.
#pragma once

#include <string>
#include <vector>

#include "platform/netinfo.h"

namespace tests {

class FakeAdapters {
 public:
  // Dotted IPv4 texts, in adapter order.
  explicit FakeAdapters(const std::vector<std::string>& dotted);
  // The adapter list cannot be read (the own-name lookup fails).
  struct Unreadable {};
  explicit FakeAdapters(Unreadable);
  ~FakeAdapters();
  FakeAdapters(const FakeAdapters&) = delete;
  FakeAdapters& operator=(const FakeAdapters&) = delete;

  // Changes the list (an adapter came up or went down).
  void Set(const std::vector<std::string>& dotted);

 private:
  explicit FakeAdapters(platform::AdapterAddresses list);
  platform::AdapterSource saved_;
};

}  // namespace tests
