// The settings file text behind the profile functions: lines with their own
// line ends, section headers, key=value lines, and the edit that sets a key.
// Texts are CP932 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile_parse {

struct Line {
  std::string_view content;  // without the line end
  std::string_view end;      // "\r\n", "\n", or "" (a last line without one; a
                             // lone "\r" at the very end of the file counts as one)
};

// The lines of text; together they give back every byte of it.
std::vector<Line> SplitLines(std::string_view text);

// Section and key names compare without regard to ASCII letter case; the trail
// byte of a double-byte character is compared as it is.
bool NamesEqual(std::string_view a, std::string_view b);

// The value of key in section, its blanks dropped and its quotes still on;
// nullopt when the key is not there.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// value without a matching pair of enclosing single or double quotes.
std::string_view Unquote(std::string_view value);

// The value read as a number the way GetPrivateProfileInt reads it; nullopt for
// an empty value.
std::optional<unsigned int> ParseUnsigned(std::string_view value);

// value as it is written: enclosed in double quotes when it has a blank at either
// end or is itself enclosed in quotes (the reader drops both), else unchanged.
std::string Quoted(std::string_view value);

// text with key in section set to value (written as Quoted gives it).
std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace platform::profile_parse
