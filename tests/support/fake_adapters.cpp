#include "support/fake_adapters.h"

#include <arpa/inet.h>

#include <stdexcept>

namespace tests {
namespace {

platform::AdapterAddresses Parse(const std::vector<std::string>& dotted) {
  std::vector<std::uint32_t> addresses;
  for (const std::string& d : dotted) {
    in_addr a{};
    if (inet_pton(AF_INET, d.c_str(), &a) != 1) throw std::invalid_argument(d);
    addresses.push_back(a.s_addr);
  }
  return addresses;
}

}  // namespace

FakeAdapters::FakeAdapters(const std::vector<std::string>& dotted) : FakeAdapters(Parse(dotted)) {}

FakeAdapters::FakeAdapters(platform::AdapterAddresses list)
    : saved_(platform::SetAdapterSource([list] { return list; })) {}

void FakeAdapters::Set(const std::vector<std::string>& dotted) {
  platform::SetAdapterSource([list = Parse(dotted)] { return list; });
}

FakeAdapters::~FakeAdapters() { platform::SetAdapterSource(saved_); }

FakeAdapters::FakeAdapters(Unreadable) : FakeAdapters(platform::AdapterAddresses{}) {}

}  // namespace tests
