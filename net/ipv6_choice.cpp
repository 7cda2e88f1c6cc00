#include "net/ipv6_choice.h"

using platform::Ipv6AddressRecord;

namespace {

bool IsGlobalUnicast(const Ipv6AddressRecord& r) {
  if (r.scope != platform::kScopeUniverse) return false;
  const std::uint8_t first = r.address[0];
  if ((first & 0xFE) == 0xFC) return false;                          // unique-local fc00::/7
  if (first == 0xFE && (r.address[1] & 0xC0) == 0x80) return false;  // link-local fe80::/10
  if (first == 0xFF) return false;                                   // multicast
  bool zeroPrefix = true;  // ::, ::1 and the IPv4-mapped and -compatible forms
  for (int i = 0; i < 10; ++i) zeroPrefix = zeroPrefix && r.address[static_cast<std::size_t>(i)] == 0;
  return !zeroPrefix;
}

bool IsUsable(const Ipv6AddressRecord& r) {
  constexpr std::uint32_t kUnusable = platform::kIfaDeprecated | platform::kIfaTentative | platform::kIfaDadFailed;
  return (r.flags & kUnusable) == 0 && r.preferredLifetime != 0;
}

}  // namespace

std::optional<Ipv6AddressRecord> ChooseIpv6Address(const std::vector<Ipv6AddressRecord>& records,
                                                   bool allowTemporary) {
  const Ipv6AddressRecord* best = nullptr;
  for (const Ipv6AddressRecord& r : records) {
    if (!IsGlobalUnicast(r) || !IsUsable(r)) continue;
    const bool temporary = (r.flags & platform::kIfaTemporary) != 0;
    if (temporary && !allowTemporary) continue;
    if (best == nullptr) {
      best = &r;
      continue;
    }
    // A stable address before a temporary one; then the one preferred longest
    // (a static address's lifetime is infinite); the kernel's order otherwise.
    const bool bestTemporary = (best->flags & platform::kIfaTemporary) != 0;
    if (bestTemporary != temporary) {
      if (bestTemporary) best = &r;
    } else if (r.preferredLifetime > best->preferredLifetime) {
      best = &r;
    }
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

std::string ChosenIpv6Text(bool allowTemporary) {
  const platform::Ipv6Addresses records = platform::GetIpv6Addresses();
  if (!records) return {};
  const std::optional<Ipv6AddressRecord> chosen = ChooseIpv6Address(*records, allowTemporary);
  return chosen ? platform::Ipv6Text(chosen->address) : std::string();
}
