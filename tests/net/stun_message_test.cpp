// The STUN Binding request's bytes and the reading of responses: the mapped
// address in either attribute, a response of another transaction, error
// responses and malformed messages.
#include "net/stun_message.h"

#include <gtest/gtest.h>

#include "support/stun_bytes.h"

namespace {

const StunTransactionId kId{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

using tests::U16;
using tests::U32;

std::string Attribute(unsigned type, const std::string& value) { return tests::StunAttribute(type, value); }

// family 1 (IPv4) or 2 (IPv6), port and address as the attribute holds them.
std::string AddressValue(unsigned family, unsigned port, std::uint32_t address) {
  std::string v = std::string(1, '\0') + static_cast<char>(family) + U16(port) + U32(address);
  if (family == 2) v += std::string(12, '\x11');
  return v;
}

std::string Message(unsigned type, const std::string& attributes, const StunTransactionId& id = kId,
                    std::uint32_t cookie = tests::kStunMagicCookie) {
  return tests::StunMessage(type, attributes, id, cookie);
}

std::string WithFirstByte(std::string m, char first) {
  m[0] = first;
  return m;
}

// 203.0.113.5:40000 XORed with the magic cookie.
const std::string kXorMapped = Attribute(0x0020, AddressValue(1, 40000 ^ 0x2112, 0xCB007105u ^ 0x2112A442u));
const std::string kMapped = Attribute(0x0001, AddressValue(1, 5000, 0xC6336401u));  // 198.51.100.1:5000

TEST(StunMessage, BuildsABindingRequestWithTheCookieAndTheId) {
  const std::string request = BuildStunBindingRequest(kId);
  EXPECT_EQ(request, Message(0x0001, ""));
  EXPECT_EQ(request.size(), 20u);
}

TEST(StunMessage, ReadsTheMappedAddressOfASuccessResponse) {
  const StunTransactionId other{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  using K = StunBindingResult::Kind;
  const struct {
    const char* what;
    std::string datagram;
    K kind;
    std::uint32_t address;
    unsigned port;
  } cases[] = {
      {"XOR-MAPPED-ADDRESS", Message(0x0101, kXorMapped), K::Address, 0xCB007105u, 40000},
      {"MAPPED-ADDRESS alone (RFC 3489)", Message(0x0101, kMapped), K::Address, 0xC6336401u, 5000},
      {"both: the XOR form wins", Message(0x0101, kMapped + kXorMapped), K::Address, 0xCB007105u, 40000},
      {"after an unknown attribute of odd length",
       Message(0x0101, Attribute(0x8022, "abcde") + kXorMapped), K::Address, 0xCB007105u, 40000},
      {"an IPv6 mapped address only", Message(0x0101, Attribute(0x0020, AddressValue(2, 1, 0))), K::Error, 0, 0},
      {"no attribute", Message(0x0101, ""), K::Error, 0, 0},
      {"another transaction", Message(0x0101, kXorMapped, other), K::NotOurs, 0, 0},
      {"no magic cookie", Message(0x0101, kXorMapped, kId, 0x01020304), K::NotOurs, 0, 0},
      {"a request, not a response", Message(0x0001, kXorMapped), K::NotOurs, 0, 0},
      {"top bits set (not STUN)", WithFirstByte(Message(0x0101, kXorMapped), '\xC1'), K::NotOurs, 0, 0},
      {"shorter than a header", Message(0x0101, "").substr(0, 19), K::NotOurs, 0, 0},
      {"length beyond the datagram", Message(0x0101, kXorMapped).substr(0, 28), K::NotOurs, 0, 0},
      {"length not a multiple of 4", U16(0x0101) + U16(3) + U32(0x2112A442) +
                                         std::string(kId.begin(), kId.end()) + "abc",
       K::NotOurs, 0, 0},
      {"attribute beyond the message",
       Message(0x0101, U16(0x0020) + U16(40) + AddressValue(1, 1, 1)), K::Error, 0, 0},
      {"an empty datagram", "", K::NotOurs, 0, 0},
  };
  for (const auto& c : cases) {
    const StunBindingResult r = ParseStunBindingResponse(c.datagram, kId);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    if (c.kind == K::Address) {
      EXPECT_EQ(r.address, c.address) << c.what;
      EXPECT_EQ(r.port, c.port) << c.what;
    }
  }
}

TEST(StunMessage, ReportsAnErrorResponseWithItsCodeAndReason) {
  const std::string error = Attribute(0x0009, std::string("\0\0\x04\x01", 4) + "Unauthorized");
  const StunBindingResult r = ParseStunBindingResponse(Message(0x0111, error), kId);
  EXPECT_EQ(r.kind, StunBindingResult::Kind::Error);
  EXPECT_EQ(r.error, "error 401 Unauthorized");
  // A reason that holds control bytes loses them: the text goes to the log.
  const std::string noisy = Attribute(0x0009, std::string("\0\0\x05\x00", 4) + "bad\r\nline");
  EXPECT_EQ(ParseStunBindingResponse(Message(0x0111, noisy), kId).error, "error 500 badline");
}

}  // namespace
