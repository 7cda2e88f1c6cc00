// The STUN Binding response reader: any datagram reads without a fault and
// without reading past it; one of another transaction is never taken for ours;
// a success response built from an address, with attributes of the input's
// before its XOR-MAPPED-ADDRESS, gives that address and port back.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "net/stun_message.h"
#include "tests/support/stun_bytes.h"

namespace {

constexpr StunTransactionId kId = {0x5a, 0x11, 0x03, 0x9c, 0x42, 0x00, 0xfe, 0x17, 0x80, 0x6b, 0x21, 0xd4};

using tests::StunAttribute;
using tests::StunMessage;
using tests::U16;
using tests::U32;

std::string XorMappedAddress(std::uint32_t address, std::uint16_t port) {
  // reserved, family IPv4
  return StunAttribute(0x0020, U16(0x0001) + U16(port ^ (tests::kStunMagicCookie >> 16)) +
                                   U32(address ^ tests::kStunMagicCookie));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::uint32_t address = 0;
  for (int i = 0; i < 4; ++i) address = address << 8 | input.Byte();
  const auto port = static_cast<std::uint16_t>(input.Byte() << 8 | input.Byte());
  const std::uint8_t idFlip = input.Byte();
  const std::string_view datagram = input.Rest();

  const StunBindingResult any = ParseStunBindingResponse(datagram, kId);
  if (any.kind == StunBindingResult::Kind::Error) FUZZ_CHECK(!any.error.empty());
  // Another transaction's id: the same datagram is not ours.
  StunTransactionId other = kId;
  other[idFlip % other.size()] ^= static_cast<std::uint8_t>(idFlip | 1);
  FUZZ_CHECK(ParseStunBindingResponse(datagram, other).kind == StunBindingResult::Kind::NotOurs ||
             any.kind == StunBindingResult::Kind::NotOurs);

  // The input's bytes as attributes of types that carry no address, then ours.
  std::string attributes;
  for (std::string_view rest = datagram.substr(0, 400); !rest.empty();) {
    const std::size_t n = static_cast<unsigned char>(rest[0]) % 40;
    const std::string_view value = rest.substr(1, n);
    attributes += StunAttribute(0x8022 + (n % 3) * 0x1000, value);  // SOFTWARE and other optional types
    rest.remove_prefix(std::min(rest.size(), n + 1));
  }
  attributes += XorMappedAddress(address, port);
  const StunBindingResult r = ParseStunBindingResponse(StunMessage(0x0101, attributes, kId), kId);
  FUZZ_CHECK(r.kind == StunBindingResult::Kind::Address && r.address == address && r.port == port);
  FUZZ_CHECK(ParseStunBindingResponse(StunMessage(0x0101, attributes, kId), other).kind ==
             StunBindingResult::Kind::NotOurs);
  // Cut anywhere short of its end, the message is no response of ours.
  const std::string whole = StunMessage(0x0101, attributes, kId);
  const std::size_t cut = static_cast<std::size_t>(idFlip) * whole.size() / 256;
  FUZZ_CHECK(ParseStunBindingResponse(std::string_view(whole).substr(0, cut), kId).kind ==
             StunBindingResult::Kind::NotOurs);
  return 0;
}
