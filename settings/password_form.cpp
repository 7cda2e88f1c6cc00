#include "settings/password_form.h"

#include <cstdio>

#include "settings/keys.h"
#include "platform/secret.h"

std::string ScrambleText(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  char pair[3];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned value = (static_cast<unsigned char>(text[i]) + i) % 256;
    std::snprintf(pair, sizeof pair, "%02X", value);
    out += pair;
  }
  return out;
}

int HexDigitValue(char c) {
  const int code = static_cast<unsigned char>(c);
  return code <= '9' ? code - 48 : code - 55;
}

// Older files were decoded from a C string, two characters at a time, without any
// check: a character other than 0-9 A-F goes through the same arithmetic, and for
// an odd length the second character of the last pair is the terminating NUL
// (HexDigitValue gives -48 for it). Reproducing that keeps such values reading as
// they always did.
std::string UnscrambleText(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 2 + 1);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigitValue(text[i]);
    const int low = HexDigitValue(i + 1 < text.size() ? text[i + 1] : '\0');
    const int value = (16 * high + low - static_cast<int>(i / 2)) % 256;
    out += static_cast<char>(value < 0 ? value + 256 : value);
  }
  return out;
}

namespace settings {

std::string PasswordFromStored(std::string_view stored, std::string* problem) {
  if (problem != nullptr) problem->clear();
  if (stored.empty()) return {};
  if (platform::secret::IsProtectedForm(stored)) return platform::secret::Unprotect(stored, problem);
  platform::secret::ForbidCoreDumps();
  return UnscrambleText(stored.substr(0, kScrambledLimit));
}

std::optional<std::string> StoredFromPassword(std::string_view password) {
  if (password.empty()) return std::string();
  return platform::secret::Protect(password);
}

}  // namespace settings
