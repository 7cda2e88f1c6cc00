// The STUN Binding transaction (RFC 8489) as far as finding the public address
// goes: the request, and the response's mapped address.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using StunTransactionId = std::array<std::uint8_t, 12>;

// A Binding request without attributes: 20 bytes.
std::string BuildStunBindingRequest(const StunTransactionId& id);

struct StunBindingResult {
  enum class Kind {
    Address,       // a success response with an IPv4 mapped address
    NotOurs,       // no STUN message, or one of another transaction: ignore it
    Error,         // an error response, or a success response without an IPv4 address
  };
  Kind kind = Kind::NotOurs;
  std::uint32_t address = 0;  // host byte order, with Address
  std::uint16_t port = 0;
  std::string error;          // with Error: why, in English
};

// Reads a datagram as the response to the request with this id:
// XOR-MAPPED-ADDRESS wins over MAPPED-ADDRESS (which servers of RFC 3489 send
// alone); an IPv6 mapped address does not count. Never reads past the datagram
// or an attribute's stated length.
StunBindingResult ParseStunBindingResponse(std::string_view datagram, const StunTransactionId& id);
