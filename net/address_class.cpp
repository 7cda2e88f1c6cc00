#include "net/address_class.h"

#include <charconv>

namespace {

constexpr bool In(std::uint32_t a, std::uint32_t network, int bits) {
  const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
  return (a & mask) == network;
}

}  // namespace

AddressClass ClassifyIpv4(std::uint32_t a) {
  if (In(a, 0x00000000, 8)) return AddressClass::Unspecified;
  if (In(a, 0x0A000000, 8) || In(a, 0xAC100000, 12) || In(a, 0xC0A80000, 16)) return AddressClass::Private;
  if (In(a, 0x64400000, 10)) return AddressClass::Shared;
  if (In(a, 0x7F000000, 8)) return AddressClass::Loopback;
  if (In(a, 0xA9FE0000, 16)) return AddressClass::LinkLocal;
  if (In(a, 0xC0000200, 24) || In(a, 0xC6336400, 24) || In(a, 0xCB007100, 24)) return AddressClass::Documentation;
  if (In(a, 0xE0000000, 4)) return AddressClass::Multicast;
  if (In(a, 0xF0000000, 4)) return AddressClass::Reserved;
  return AddressClass::Global;
}

std::optional<std::uint32_t> ParseDottedIpv4(std::string_view text) {
  std::uint32_t address = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    const char* start = p;
    unsigned value = 0;
    const auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || next == start || next - start > 3 || value > 255) return std::nullopt;
    if (*start == '0' && next - start > 1) return std::nullopt;
    address = (address << 8) | value;
    p = next;
  }
  if (p != end) return std::nullopt;
  return address;
}

std::string DottedIpv4(std::uint32_t a) {
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
         "." + std::to_string(a & 0xFF);
}

bool IsUsableAddress(AddressClass c) {
  switch (c) {
    case AddressClass::Loopback:
    case AddressClass::LinkLocal:
    case AddressClass::Unspecified:
    case AddressClass::Multicast:
    case AddressClass::Reserved: return false;
    default: return true;
  }
}

bool IsBehindNat(AddressClass c) { return c == AddressClass::Private || c == AddressClass::Shared; }
