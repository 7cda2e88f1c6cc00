// The answer of an address echo service: a body that is the caller's IPv4
// address as text, perhaps with blanks or line ends around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The address in host byte order; nullopt for any other body (HTML, JSON, an
// IPv6 address, several lines).
std::optional<std::uint32_t> ParseEchoAnswer(std::string_view body);
