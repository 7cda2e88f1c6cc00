// The line-length limit of mail: no line of a message may pass 998 bytes
// (RFC 5322), and servers refuse or break such lines. A text's own long lines
// are cut here before they go out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kMailLineLimit = 998;

// A header line (without its line end; it may hold folds already) folded wherever it would pass the
// limit: before a blank where there is one, else with a fold (CR LF and a
// blank) inside the word; lines within the limit stay as they are.
std::string FoldLongHeaderLine(std::string_view line);

// ISO-2022-JP text with every line that would pass the limit broken into
// lines that do not (with room for a period doubled at a line's start): a
// break falls between characters, never inside an escape sequence or a
// two-byte character, and inside two-byte text switches back to ASCII before
// the line end and into two-byte mode again after it. A bare CR or LF counts
// as a line end, as it does when the lines are sent.
std::string BreakLongBodyLines(std::string_view jis);
