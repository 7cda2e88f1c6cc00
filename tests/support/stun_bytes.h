// STUN messages built byte by byte, for the tests and the fuzz target of the
// response reader: big-endian fields, attributes padded to four bytes, the
// 20-byte header (RFC 8489, section 5).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/stun_message.h"

namespace tests {

constexpr std::uint32_t kStunMagicCookie = 0x2112A442;

inline std::string U16(unsigned v) { return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
inline std::string U32(std::uint32_t v) { return U16(v >> 16) + U16(v & 0xFFFF); }

// One attribute, its value padded to a multiple of four bytes.
inline std::string StunAttribute(unsigned type, std::string_view value) {
  std::string a = U16(type) + U16(static_cast<unsigned>(value.size()));
  a += value;
  a.append((4 - value.size() % 4) % 4, '\0');
  return a;
}

// A message of the given type with its header.
inline std::string StunMessage(unsigned type, const std::string& attributes, const StunTransactionId& id,
                               std::uint32_t cookie = kStunMagicCookie) {
  return U16(type) + U16(static_cast<unsigned>(attributes.size())) + U32(cookie) +
         std::string(reinterpret_cast<const char*>(id.data()), id.size()) + attributes;
}

}  // namespace tests
