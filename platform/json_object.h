// The members of a JSON object (an OAuth server's answer, a mail server's
// error report): texts as they are, numbers and truth values as their text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// nullopt when text is no JSON object; nested objects and arrays are left out.
std::optional<std::map<std::string, std::string>> ParseJsonObject(std::string_view text);

}  // namespace platform
