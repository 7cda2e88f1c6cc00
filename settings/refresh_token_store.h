// The refresh token of the mail's OAuth sign-in, written on its own: after a
// sign-in and when the server hands out a new one (rotation). One replace of
// the settings file, as every save is.
#pragma once

#include <string>

namespace settings {

// Writes "OAuth Refresh Token" in its protected form; false (with a line on
// standard error) when it could not be protected or the file written.
bool StoreRefreshToken(const std::string& token);

}  // namespace settings
