// nmcli's terse output: lines of fields separated by ':', in which a ':' or '\'
// that belongs to a value is escaped with '\'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::terse {

// The lines of out, without their line ends; an empty last line is dropped.
std::vector<std::string_view> Lines(std::string_view out);

// The fields of one line of tabular output, unescaped. A '\' before any
// character stands for that character; a '\' at the very end stands for itself.
std::vector<std::string> Fields(std::string_view line);

}  // namespace platform::terse
