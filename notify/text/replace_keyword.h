// One pass of template expansion: a byte scan that replaces a keyword by its value.
#pragma once

#include <string>
#include <string_view>

// Replaces every "%" + keyword in text by value (keyword as held: the name and its
// closing percent sign, "IPADDRESS%"). A candidate opens at a "%" and ends at a
// match or at a CR; "%" inside an open candidate starts nothing new, and a
// candidate still open at the end is kept as it is.
std::string ReplaceKeyword(std::string_view text, std::string_view value, std::string_view keyword);
