// SHA-256 of a text (the PKCE code challenge of an OAuth sign-in).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The 32 bytes of the digest.
std::string Sha256(std::string_view bytes);

}  // namespace platform
