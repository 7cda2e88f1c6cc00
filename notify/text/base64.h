// Base64 (RFC 4648, with padding), for mail encoded words and HTTP basic
// authentication.
#pragma once

#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);
