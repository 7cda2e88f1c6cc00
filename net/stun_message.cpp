#include "net/stun_message.h"

#include <cstring>
#include <optional>

namespace {

constexpr std::uint16_t kBindingRequest = 0x0001;
constexpr std::uint16_t kBindingSuccess = 0x0101;
constexpr std::uint16_t kBindingError = 0x0111;
constexpr std::uint32_t kMagicCookie = 0x2112A442;
constexpr std::uint16_t kMappedAddress = 0x0001;
constexpr std::uint16_t kErrorCode = 0x0009;
constexpr std::uint16_t kXorMappedAddress = 0x0020;
constexpr std::size_t kHeader = 20;

std::uint16_t U16(std::string_view d, std::size_t at) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]));
}

std::uint32_t U32(std::string_view d, std::size_t at) {
  return (std::uint32_t{U16(d, at)} << 16) | U16(d, at + 2);
}

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v & 0xFF));
}

StunBindingResult Failure(std::string why) {
  StunBindingResult r;
  r.kind = StunBindingResult::Kind::Error;
  r.error = std::move(why);
  return r;
}

}  // namespace

std::string BuildStunBindingRequest(const StunTransactionId& id) {
  std::string out;
  Put16(out, kBindingRequest);
  Put16(out, 0);
  Put16(out, kMagicCookie >> 16);
  Put16(out, kMagicCookie & 0xFFFF);
  out.append(reinterpret_cast<const char*>(id.data()), id.size());
  return out;
}

StunBindingResult ParseStunBindingResponse(std::string_view d, const StunTransactionId& id) {
  // The header: type with the two top bits 0, length a multiple of 4 that the
  // datagram holds, and our transaction id.
  if (d.size() < kHeader || (static_cast<unsigned char>(d[0]) & 0xC0) != 0) return {};
  const std::uint16_t type = U16(d, 0);
  const std::size_t length = U16(d, 2);
  if (length % 4 != 0 || kHeader + length > d.size()) return {};
  // A server of RFC 3489 echoes the cookie too: it reads it as part of the id.
  if (U32(d, 4) != kMagicCookie || std::memcmp(d.data() + 8, id.data(), id.size()) != 0) return {};
  if (type != kBindingSuccess && type != kBindingError) return {};

  std::optional<StunBindingResult> mapped, xorMapped;
  std::string errorText = "error response";
  for (std::size_t at = kHeader; at + 4 <= kHeader + length;) {
    const std::uint16_t attr = U16(d, at);
    const std::size_t len = U16(d, at + 2);
    const std::size_t value = at + 4;
    if (value + len > kHeader + length) return Failure("malformed response (attribute beyond the message)");
    if ((attr == kMappedAddress || attr == kXorMappedAddress) && len >= 8 && static_cast<unsigned char>(d[value + 1]) == 0x01) {
      StunBindingResult r;
      r.kind = StunBindingResult::Kind::Address;
      r.port = U16(d, value + 2);
      r.address = U32(d, value + 4);
      if (attr == kXorMappedAddress) {
        r.port ^= static_cast<std::uint16_t>(kMagicCookie >> 16);
        r.address ^= kMagicCookie;
        xorMapped = r;
      } else {
        mapped = r;
      }
    } else if (attr == kErrorCode && len >= 4) {
      const int code = (static_cast<unsigned char>(d[value + 2]) & 0x07) * 100 + static_cast<unsigned char>(d[value + 3]);
      std::string reason(d.substr(value + 4, len - 4));
      std::erase_if(reason, [](char c) { return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E; });
      errorText = "error " + std::to_string(code) + (reason.empty() ? "" : " " + reason);
    }
    at = value + (len + 3) / 4 * 4;
  }
  if (type == kBindingError) return Failure(errorText);
  if (xorMapped) return *xorMapped;
  if (mapped) return *mapped;
  return Failure("success response without an IPv4 mapped address");
}
