// Splitting a parameter text into words the way a POSIX shell splits a command
// line, without expanding anything: blanks (space, tab, newline) separate words;
// a backslash takes the next character literally (a backslash before a newline
// joins the lines); single quotes keep everything up to the next single quote;
// double quotes keep everything up to the next double quote, except that a
// backslash there takes a following $, `, ", \ or newline literally. Every other
// character, $, ~, *, ?, |, ;, & and # included, stands for itself. "" and ''
// give an empty word. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The words; nullopt when a quote is not closed.
std::optional<std::vector<std::string>> SplitShellWords(std::string_view text);

}  // namespace platform
