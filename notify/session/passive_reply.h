// The data port that a server names in its reply to "EPSV" (RFC 2428) or to
// "PASV" (RFC 959). Pure functions of the reply text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// "229 Entering Extended Passive Mode (|||6446|)": the port between the
// delimiters (any printable character other than a digit, the same four
// times, with empty network-protocol and address fields); nullopt for a reply
// without such a port, or a port 0 or above 65535.
std::optional<std::uint16_t> ParseEpsvPort(std::string_view reply);

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)", with or without the
// parentheses: the port p1 * 256 + p2 of the first six comma-separated numbers
// from 0 to 255 after the reply code. The address h1..h4 is not returned: the
// data connection goes to the control connection's peer whatever it says.
std::optional<std::uint16_t> ParsePasvPort(std::string_view reply);
