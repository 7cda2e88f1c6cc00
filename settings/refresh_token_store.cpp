/*
 * Puts the token into its stored form before touching the settings file, so a token that cannot be
 * protected leaves the file's present value alone; either failure is reported on standard error
 * and as false.
 */
#include "settings/refresh_token_store.h"

#include <cstdio>
#include <optional>

#include "platform/profile.h"
#include "settings/keys.h"
#include "settings/password_form.h"

namespace settings {

bool StoreRefreshToken(const std::string& token) {
  const std::optional<std::string> stored = StoredFromPassword(token);
  if (!stored) {
    std::fprintf(stderr, "tavek: the refresh token could not be protected; it is not stored\n");
    return false;
  }
  if (!platform::WritePrivateProfileString(kMailOption, kOAuthRefreshToken, *stored, kSettingsFile)) {
    std::fprintf(stderr, "tavek: the refresh token could not be written to TAVEK.INI\n");
    return false;
  }
  return true;
}

}  // namespace settings
