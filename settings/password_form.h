// The stored forms of the FTP password: the protected form that the program
// writes, and the scrambled form that older settings files hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Each byte plus its position, modulo 256, as two upper-case hexadecimal digits.
std::string ScrambleText(std::string_view text);
// Reverses ScrambleText.
std::string UnscrambleText(std::string_view text);
// The value of one hexadecimal digit character ('0'..'9', 'A'..'F').
int HexDigitValue(char c);

namespace settings {

// The password from the stored value of "Password" (either form; empty stays empty).
// problem, when given, says why a protected value could not be read (empty when
// it could).
std::string PasswordFromStored(std::string_view stored, std::string* problem = nullptr);
// The value to store for a password; empty for an empty password; nullopt when it
// cannot be protected (the stored value is then left as it is).
std::optional<std::string> StoredFromPassword(std::string_view password);

}  // namespace settings
