// Shift-JIS text to 7-bit ISO-2022-JP for mail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The JIS X 0208 code of the Shift-JIS double-byte code s1 * 256 + s2 by the
// standard arithmetic; 0 when s1 or s2 is outside the double-byte ranges.
std::uint16_t SjisCodeToJis(unsigned char s1, unsigned char s2);

// Converts text (up to its end or its first zero byte): ASCII bytes as they are
// but the shift controls ESC, SO and SI, which become "?",
// double-byte characters as JIS X 0208 pairs between ESC $ B and ESC ( B,
// half-width katakana as their full-width forms, and anything without a JIS X
// 0208 code as the geta mark; ends in ASCII mode and always appends CR LF.
std::string SjisToJis(std::string_view text);
