// Base64 (RFC 4648, with padding), for mail encoded words, HTTP basic
// authentication and the SASL messages of a mail login.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);
// base64url (RFC 4648 section 5) without padding: PKCE's challenge, DNS over
// HTTPS's dns= parameter.
std::string Base64Url(std::string_view bytes);
// The bytes of a base64 text (either alphabet, padding optional); nullopt when
// it holds anything else.
std::optional<std::string> Base64Decode(std::string_view text);
